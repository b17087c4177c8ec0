#pragma once

#include <string>

#include "game/monetisation/IAnalytics.h"

namespace holdout {

class EventReportingSdkStandIn;
class GameAnalyticsSdkStandIn;

// The game-analytics back-end: stage, rating and skin reports become design events with custom fields,
// ad reports become ad events (request, show, reward received) naming the ad SDK and the placement,
// wave reports become progression events. Custom events go to the event-reporting SDK, as the other
// back-end sends them; level fails and restarts are not reported here.
class TelemetryAnalytics final : public IAnalytics {
public:
    TelemetryAnalytics(GameAnalyticsSdkStandIn& sdk, EventReportingSdkStandIn& events, std::string adSdkName);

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
    void FailLevel(int /*level*/, int /*totalSeconds*/) override {}
    void Restart(int /*level*/, int /*totalSeconds*/) override {}

private:
    GameAnalyticsSdkStandIn* _sdk;
    EventReportingSdkStandIn* _events;
    std::string _adSdkName;
};

} // namespace holdout
