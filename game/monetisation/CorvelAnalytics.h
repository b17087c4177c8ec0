#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "game/monetisation/IAnalytics.h"

namespace holdout {

class EventReportingSdkStandIn;

// The event-reporting back-end: each report is one named event with a parameter map. Stage, rating and
// custom events send the SDK's buffer at once; ad and skin events wait for the next send. Whole numbers
// go out as numbers, everything else as text; ad events carry "connection", 1 online and 0 offline.
class CorvelAnalytics final : public IAnalytics {
public:
    CorvelAnalytics(EventReportingSdkStandIn& sdk, std::function<bool()> isConnected);

    void CustomEvent(const std::string& adType, const std::string& eventType) override;
    void LevelStart(int index, const std::string& gameMode, int levelCount) override;
    void LevelFinish(int index, const std::string& gameMode, int levelCount, int time, const std::string& result,
                     int continuee) override;
    void RateUs(const std::string& showReason, int rateResult) override;
    void WaveStart(int levelIndex, int wave) override;
    void WaveFinish(int levelIndex, int wave) override;
    void AdsAvailable(const std::string& adType, const std::string& placement, const std::string& result) override;
    void AdsStarted(const std::string& adType, const std::string& placement, const std::string& result) override;
    void AdsWatch(const std::string& adType, const std::string& placement, const std::string& result) override;
    void BuySkin(const std::string& skinType, const std::string& skinName, const std::string& skinRarity,
                 const std::string& unlockType) override;
    void FailLevel(int level, int totalSeconds) override;
    void Restart(int level, int totalSeconds) override;

    // The custom event's name, shared with the game-analytics back-end: adType + "_" + eventType.
    static std::string CustomEventName(const std::string& adType, const std::string& eventType);

private:
    void AdEvent(std::string_view event, const std::string& adType, const std::string& placement,
                 const std::string& result);

    EventReportingSdkStandIn* _sdk;
    std::function<bool()> _isConnected;
};

} // namespace holdout
