/*
 * Translates reports into the event kinds of the game-analytics SDK: design events with fields,
 * progression events for waves and ad events for offers. Where an event kind has no place for an
 * argument, the argument is dropped, so some reports say less here than in CorvelAnalytics. Custom
 * events alone take another path, through the second SDK pointer.
 */
#include "game/monetisation/TelemetryAnalytics.h"

#include "engine/platform/EventReportingSdkStandIn.h"
#include "engine/platform/GameAnalyticsSdkStandIn.h"
#include "game/base/AnalyticsNames.h"
#include "game/monetisation/CorvelAnalytics.h"

namespace holdout {
namespace names = AnalyticsNames;

namespace {

using Sdk = GameAnalyticsSdkStandIn;

AnalyticsParameter Int(std::string_view key, int value) {
    return {std::string(key), value};
}
AnalyticsParameter Text(std::string_view key, const std::string& value) {
    return {std::string(key), value};
}

// Compares the whole text, case included: only names::Rewarded counts as rewarded, and any other
// text is reported as an interstitial.
Sdk::AdType AdTypeOf(const std::string& adType) {
    return adType == names::Rewarded ? Sdk::AdType::RewardedVideo : Sdk::AdType::Interstitial;
}

} // namespace

// Both SDKs are kept as plain pointers and not owned, so they must outlive this back-end. The ad
// SDK's name is stored because every ad event has to carry it.
TelemetryAnalytics::TelemetryAnalytics(GameAnalyticsSdkStandIn& sdk, EventReportingSdkStandIn& events,
                                       std::string adSdkName)
    : _sdk(&sdk), _events(&events), _adSdkName(std::move(adSdkName)) {}

// The name is built by CorvelAnalytics, so a change to its format changes the events of both
// back-ends together.
void TelemetryAnalytics::CustomEvent(const std::string& adType, const std::string& eventType) {
    _events->ReportEvent(CorvelAnalytics::CustomEventName(adType, eventType));
    _events->SendEventBuffer();
}

void TelemetryAnalytics::LevelStart(int index, const std::string& gameMode, int levelCount) {
    _sdk->NewDesignEvent(names::LevelStart, {Int(names::LevelNumber, index), Int(names::LevelCount, levelCount),
                                             Text(names::GameMode, gameMode)});
}

void TelemetryAnalytics::LevelFinish(int index, const std::string& gameMode, int levelCount, int time,
                                     const std::string& result, int continuee) {
    _sdk->NewDesignEvent(names::LevelFinish, {Int(names::LevelNumber, index), Int(names::LevelCount, levelCount),
                                              Text(names::GameMode, gameMode), Int(names::Time, time),
                                              Text(names::Result, result), Int(names::Continue, continuee)});
}

// Only the rating is sent; the reason the prompt was shown is left out.
void TelemetryAnalytics::RateUs(const std::string& /*showReason*/, int rateResult) {
    _sdk->NewDesignEvent(names::RateUs, {Int(names::RateResult, rateResult)});
}

// The level number as text is the name of the progression, so level 7 starts "7". WaveFinish must
// build the same text, or a start and its completion would no longer match. The wave is not sent,
// so all waves of a level share one name.
void TelemetryAnalytics::WaveStart(int levelIndex, int /*wave*/) {
    _sdk->NewProgressionEvent(Sdk::ProgressionStatus::Start, std::to_string(levelIndex));
}

void TelemetryAnalytics::WaveFinish(int levelIndex, int /*wave*/) {
    _sdk->NewProgressionEvent(Sdk::ProgressionStatus::Complete, std::to_string(levelIndex));
}

// A request is reported whether or not an ad was there: the availability in the result is not
// passed on.
void TelemetryAnalytics::AdsAvailable(const std::string& adType, const std::string& placement,
                                      const std::string& /*result*/) {
    _sdk->NewAdEvent(Sdk::AdAction::Request, AdTypeOf(adType), _adSdkName, placement);
}

void TelemetryAnalytics::AdsStarted(const std::string& adType, const std::string& placement,
                                    const std::string& /*result*/) {
    _sdk->NewAdEvent(Sdk::AdAction::Show, AdTypeOf(adType), _adSdkName, placement);
}

void TelemetryAnalytics::AdsWatch(const std::string& adType, const std::string& placement,
                                  const std::string& /*result*/) {
    // The game-analytics SDK has no "canceled"; every outcome is reported as the end of the ad.
    _sdk->NewAdEvent(Sdk::AdAction::RewardReceived, AdTypeOf(adType), _adSdkName, placement);
}

void TelemetryAnalytics::BuySkin(const std::string& skinType, const std::string& skinName,
                                 const std::string& skinRarity, const std::string& unlockType) {
    _sdk->NewDesignEvent(names::SkinUnlock, {Text(names::SkinType, skinType), Text(names::SkinName, skinName),
                                             Text(names::SkinRarity, skinRarity), Text(names::UnlockType, unlockType)});
}

} // namespace holdout
