/*
 * Spreads each game event over a list of analytics back-ends. Awake builds that list from the
 * engine's SDK systems, and SetProviders can replace it. The event methods prepare their arguments
 * where needed and hand them to ForEach, which calls the back-ends one after another and logs what
 * they throw. Two events carry extra rules: a watched ad is reported after a delay and combined
 * with the click kept by the ads system, and a level failure is sent once per Awake.
 */
#include "game/monetisation/AnalyticsHandler.h"

#include <algorithm>
#include <cctype>
#include <exception>

#include "engine/content/TypeBuilder.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/AdMediationSdkStandIn.h"
#include "engine/platform/EventReportingSdkStandIn.h"
#include "engine/platform/GameAnalyticsSdkStandIn.h"
#include "engine/platform/IReachability.h"
#include "framework/utils/EngineSystems.h"
#include "framework/waits/WaitSystem.h"
#include "game/base/AnalyticsNames.h"
#include "game/monetisation/AdsSystem.h"
#include "game/monetisation/CorvelAnalytics.h"
#include "game/monetisation/IAnalytics.h"
#include "game/monetisation/TelemetryAnalytics.h"

namespace holdout {
namespace {

std::string Lower(std::string text) {
    // The parameter is unsigned char because std::tolower is undefined for negative values other
    // than EOF, which a plain char can hold for bytes above 127.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

} // namespace

AnalyticsHandler::AnalyticsHandler() = default;
// Defined where IAnalytics is a complete type, which the unique_ptr elements need in order to
// delete their back-ends.
AnalyticsHandler::~AnalyticsHandler() = default;

void AnalyticsHandler::DescribeInjection(InjectionTable<AnalyticsHandler>& t) {
    t.In(&AnalyticsHandler::_adsSystem).In(&AnalyticsHandler::_waitSystem);
}

void AnalyticsHandler::Awake() {
    InjectedMono::Awake();
    // Reopens LevelFail for this scene's object; no other method here resets the flag.
    _wasSentTransition = false;
    Engine& engine = GetEngine();
    // An engine composed without the SDKs (a test, a tool) gets ones that only keep their record.
    auto& events = GetOrAddSystem<EventReportingSdkStandIn>(engine);
    auto& gameAnalytics = GetOrAddSystem<GameAnalyticsSdkStandIn>(engine);
    // Unlike the two systems above, this one is not added when absent; the telemetry back-end then
    // gets an empty SDK name.
    const auto* ads = engine.GetSystem<AdMediationSdkStandIn>();
    std::vector<std::unique_ptr<IAnalytics>> providers;
    // The lambda holds the engine by reference and asks for reachability when called, so the
    // back-end sees the current connection and must not outlive the engine.
    providers.push_back(
        std::make_unique<CorvelAnalytics>(events, [&engine] { return IReachability::IsReachable(engine); }));
    providers.push_back(
        std::make_unique<TelemetryAnalytics>(gameAnalytics, events, ads != nullptr ? ads->Settings().sdkName : ""));
    // Replaces the whole list, so back-ends given to SetProviders before Awake are dropped; set
    // them afterwards.
    _providers = std::move(providers);
}

void AnalyticsHandler::SetProviders(std::vector<std::unique_ptr<IAnalytics>> providers) {
    _providers = std::move(providers);
}

// Calls run in list order, on the caller's stack. With an empty list an event simply goes nowhere.
template <typename Call> void AnalyticsHandler::ForEach(Call&& call) {
    // A failing back-end must not keep the report from the others.
    for (const std::unique_ptr<IAnalytics>& provider : _providers) {
        try {
            call(*provider);
        } catch (...) {
            Log::Exception("analytics back-end", std::current_exception());
        }
    }
}

void AnalyticsHandler::LevelStart(int index, const std::string& gameMode, int levelCount) {
    ForEach([&](IAnalytics& a) { a.LevelStart(index, gameMode, levelCount); });
}

void AnalyticsHandler::LevelFinish(int index, const std::string& gameMode, int levelCount, int time,
                                   const std::string& result, int continuee) {
    ForEach([&](IAnalytics& a) { a.LevelFinish(index, gameMode, levelCount, time, result, continuee); });
}

void AnalyticsHandler::RateUs(const std::string& showReason, int rateResult) {
    ForEach([&](IAnalytics& a) { a.RateUs(showReason, rateResult); });
}

void AnalyticsHandler::AdAvailable(const std::string& adType, const std::string& placement, bool result) {
    // The flag becomes one of two fixed texts before the loop, so every back-end receives the same
    // wording.
    const std::string text(result ? AnalyticsNames::AdSuccess : AnalyticsNames::AdNotAvailable);
    ForEach([&](IAnalytics& a) { a.AdsAvailable(adType, placement, text); });
}

void AnalyticsHandler::AdStarted(const std::string& adType, const std::string& placement, const std::string& result) {
    ForEach([&](IAnalytics& a) { a.AdsStarted(adType, placement, result); });
}

void AnalyticsHandler::AdWatch(const std::string& adType, const std::string& placement, const std::string& result) {
    // Without a wait system the report goes out at once, with whatever click state the ads system
    // holds at that moment.
    if (!_waitSystem) {
        ReportWatch(adType, placement, result);
        return;
    }
    // AdsSystem stores the click after running the rewarded callback, so a report sent from that
    // callback would read the previous ad's click; the delay leaves time for the new value. The
    // strings are captured by value because the caller's references may be gone by then.
    _waitSystem->WaitRoutine(WatchReportDelaySeconds, Ref<Object>(this),
                             [this, adType, placement, result] { ReportWatch(adType, placement, result); });
}

void AnalyticsHandler::ReportWatch(const std::string& adType, const std::string& placement, const std::string& result) {
    // Any result other than AdWatched is reported as AdCanceled. A watched ad becomes AdClicked if
    // the ads system reports a click, and stays AdWatched otherwise, also when there is no ads
    // system.
    std::string outcome(AnalyticsNames::AdCanceled);
    if (result == AnalyticsNames::AdWatched) {
        const bool clicked = _adsSystem && _adsSystem->ReturnClickedReward();
        outcome = clicked ? AnalyticsNames::AdClicked : AnalyticsNames::AdWatched;
    }
    ForEach([&](IAnalytics& a) { a.AdsWatch(adType, placement, outcome); });
}

void AnalyticsHandler::BuySkin(const std::string& skinType, const std::string& skinName, const std::string& skinRarity,
                               const std::string& unlockType) {
    // Lowered once for all back-ends, so "Gold" and "gold" count as the same value in the reports.
    const std::string type = Lower(skinType);
    const std::string name = Lower(skinName);
    const std::string rarity = Lower(skinRarity);
    const std::string unlock = Lower(unlockType);
    ForEach([&](IAnalytics& a) { a.BuySkin(type, name, rarity, unlock); });
}

void AnalyticsHandler::LevelFail(int index, int totalSeconds) {
    if (_wasSentTransition) {
        return;
    }
    // Set before sending, so a repeated call is ignored even if a back-end failed: after
    // LevelFail(3, 40), a call LevelFail(3, 55) reports nothing.
    _wasSentTransition = true;
    ForEach([&](IAnalytics& a) { a.FailLevel(index, totalSeconds); });
}

void AnalyticsHandler::Restart(int /*index*/, int /*totalSeconds*/) {}

// Waves have no such guard as LevelFail: calling twice for the same wave reports it twice.
void AnalyticsHandler::WaveStart(int levelIndex, int wave) {
    ForEach([&](IAnalytics& a) { a.WaveStart(levelIndex, wave); });
}

void AnalyticsHandler::WaveFinish(int levelIndex, int wave) {
    ForEach([&](IAnalytics& a) { a.WaveFinish(levelIndex, wave); });
}

void AnalyticsHandler::CustomEvent(const std::string& adType, const std::string& eventType) {
    // Both texts pass through unchanged, without the lower-casing BuySkin applies.
    ForEach([&](IAnalytics& a) { a.CustomEvent(adType, eventType); });
}

} // namespace holdout
