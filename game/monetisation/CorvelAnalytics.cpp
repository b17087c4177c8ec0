/*
 * Turns each report into one event name with a parameter list and hands it to the event-reporting
 * SDK. The two helper names build the parameters, and the keys and event names come from
 * AnalyticsNames, so the strings are spelled in one place. The three ad reports share AdEvent,
 * which adds the connection state, and a restart takes the path of a failed level.
 */
#include "game/monetisation/CorvelAnalytics.h"

#include "engine/platform/EventReportingSdkStandIn.h"
#include "game/base/AnalyticsNames.h"

namespace holdout {
namespace names = AnalyticsNames;

namespace {

AnalyticsParameter Int(std::string_view key, int value) {
    return {std::string(key), value};
}
AnalyticsParameter Text(std::string_view key, const std::string& value) {
    return {std::string(key), value};
}
// For values held as views, such as the fixed results below: a string_view has no implicit
// conversion to std::string, so the copy is explicit.
AnalyticsParameter Text(std::string_view key, std::string_view value) {
    return {std::string(key), std::string(value)};
}

} // namespace

// The SDK is kept as a plain pointer and not owned, so it must outlive this back-end.
// `isConnected` may be empty; AdEvent allows for that.
CorvelAnalytics::CorvelAnalytics(EventReportingSdkStandIn& sdk, std::function<bool()> isConnected)
    : _sdk(&sdk), _isConnected(std::move(isConnected)) {}

std::string CorvelAnalytics::CustomEventName(const std::string& adType, const std::string& eventType) {
    return adType + "_" + eventType;
}

void CorvelAnalytics::CustomEvent(const std::string& adType, const std::string& eventType) {
    _sdk->ReportEvent(CustomEventName(adType, eventType));
    _sdk->SendEventBuffer();
}

void CorvelAnalytics::LevelStart(int index, const std::string& gameMode, int levelCount) {
    _sdk->ReportEvent(
        std::string(names::LevelStart),
        {Int(names::LevelNumber, index), Int(names::LevelCount, levelCount), Text(names::GameMode, gameMode)});
    _sdk->SendEventBuffer();
}

void CorvelAnalytics::LevelFinish(int index, const std::string& gameMode, int levelCount, int time,
                                  const std::string& result, int continuee) {
    _sdk->ReportEvent(std::string(names::LevelFinish),
                      {Int(names::LevelNumber, index), Int(names::LevelCount, levelCount),
                       Text(names::GameMode, gameMode), Int(names::Time, time), Text(names::Result, result),
                       Int(names::Continue, continuee)});
    _sdk->SendEventBuffer();
}

void CorvelAnalytics::RateUs(const std::string& showReason, int rateResult) {
    _sdk->ReportEvent(std::string(names::RateUs),
                      {Text(names::ShowReason, showReason), Int(names::RateResult, rateResult)});
    _sdk->SendEventBuffer();
}

// The wave number is dropped here: the event names only the level. WaveFinish does send it.
void CorvelAnalytics::WaveStart(int levelIndex, int /*wave*/) {
    _sdk->ReportEvent(std::string(names::WaveStartEvent), {Int(names::LevelNumber, levelIndex)});
    _sdk->SendEventBuffer();
}

// A finished wave has no result argument, so the result is fixed to ResultComplete.
void CorvelAnalytics::WaveFinish(int levelIndex, int wave) {
    _sdk->ReportEvent(
        std::string(names::LevelWaveFinish),
        {Int(names::LevelNumber, levelIndex), Int(names::LevelWave, wave), Text(names::Result, names::ResultComplete)});
    _sdk->SendEventBuffer();
}

void CorvelAnalytics::AdEvent(std::string_view event, const std::string& adType, const std::string& placement,
                              const std::string& result) {
    // Without a connection check the device counts as online, so "connection" goes out as 1. The
    // check runs once for each ad event, so the value is that of the moment of the report.
    const bool connected = !_isConnected || _isConnected();
    _sdk->ReportEvent(std::string(event), {Text(names::AdType, adType), Text(names::Placement, placement),
                                           Text(names::Result, result), Int(names::Connection, connected ? 1 : 0)});
}

void CorvelAnalytics::AdsAvailable(const std::string& adType, const std::string& placement, const std::string& result) {
    AdEvent(names::VideoAdsAvailable, adType, placement, result);
}

void CorvelAnalytics::AdsStarted(const std::string& adType, const std::string& placement, const std::string& result) {
    AdEvent(names::VideoAdsStarted, adType, placement, result);
}

void CorvelAnalytics::AdsWatch(const std::string& adType, const std::string& placement, const std::string& result) {
    AdEvent(names::VideoAdsWatch, adType, placement, result);
}

void CorvelAnalytics::BuySkin(const std::string& skinType, const std::string& skinName, const std::string& skinRarity,
                              const std::string& unlockType) {
    _sdk->ReportEvent(std::string(names::SkinUnlock),
                      {Text(names::SkinType, skinType), Text(names::SkinName, skinName),
                       Text(names::SkinRarity, skinRarity), Text(names::UnlockType, unlockType)});
}

// Shares its event name with LevelFinish but carries only level, result and time. The attempt
// count, game mode and revives are absent, so whoever reads the events must not expect them on
// every finish.
void CorvelAnalytics::FailLevel(int level, int totalSeconds) {
    _sdk->ReportEvent(
        std::string(names::LevelFinish),
        {Int(names::LevelNumber, level), Text(names::Result, names::ResultFail), Int(names::Time, totalSeconds)});
    _sdk->SendEventBuffer();
}

// Goes out exactly as a failed level does, with the same name and the same result; nothing in the
// event tells the two apart.
void CorvelAnalytics::Restart(int level, int totalSeconds) {
    FailLevel(level, totalSeconds);
}

} // namespace holdout
