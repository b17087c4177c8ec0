/*
 * Sets the calls a back-end must answer, so the handler can report to several destinations without
 * knowing their types.
 */
#pragma once

#include <string>

namespace holdout {

// One analytics back-end: the handler turns each report into a call on every back-end it holds.
class IAnalytics {
public:
    // Virtual because the handler destroys its back-ends through pointers to this type.
    virtual ~IAnalytics() = default;

    virtual void CustomEvent(const std::string& adType, const std::string& eventType) = 0;
    virtual void LevelStart(int index, const std::string& gameMode, int levelCount) = 0;
    virtual void LevelFinish(int index, const std::string& gameMode, int levelCount, int time,
                             const std::string& result, int continuee) = 0;
    virtual void RateUs(const std::string& showReason, int rateResult) = 0;
    virtual void WaveStart(int levelIndex, int wave) = 0;
    virtual void WaveFinish(int levelIndex, int wave) = 0;
    // The result arrives as finished text, which the handler has already derived from a bool.
    virtual void AdsAvailable(const std::string& adType, const std::string& placement, const std::string& result) = 0;
    virtual void AdsStarted(const std::string& adType, const std::string& placement, const std::string& result) = 0;
    // From the handler, the result is "clicked", "watched" or "canceled".
    virtual void AdsWatch(const std::string& adType, const std::string& placement, const std::string& result) = 0;
    virtual void BuySkin(const std::string& skinType, const std::string& skinName, const std::string& skinRarity,
                         const std::string& unlockType) = 0;
    virtual void FailLevel(int level, int totalSeconds) = 0;
    // Has to be implemented even though AnalyticsHandler::Restart forwards nothing.
    virtual void Restart(int level, int totalSeconds) = 0;
};

} // namespace holdout
