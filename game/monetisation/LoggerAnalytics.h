#pragma once

#include "game/monetisation/IAnalytics.h"

namespace holdout {

// A back-end for development: every report is one info line in the log, coloured for the editor's
// console. Not among the handler's active back-ends.
class LoggerAnalytics final : public IAnalytics {
public:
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
};

} // namespace holdout
