#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/content/TypeBuilderFwd.h"
#include "engine/core/Object.h"
#include "framework/di/InjectedMono.h"

namespace holdout {

class AdsSystem;
class IAnalytics;
class WaitSystem;

// The one place the game reports usage, a service on the system object of every scene. Each report
// goes to every back-end in order: the event-reporting SDK's, then the game-analytics SDK's.
//
// Every ad offer reports in one order: AdAvailable when the player asks, AdStarted with "start" just
// before showing, AdWatch with "watched" or "canceled" when the ad ends.
class AnalyticsHandler : public InjectedMono {
    HOLDOUT_INJECTED(AnalyticsHandler, InjectedMono)

public:
    // The design has the outcome report wait half a second, so the ad front-end has taken in whether the ad
    // was clicked.
    static constexpr float WatchReportDelaySeconds = 0.5f;

    AnalyticsHandler();
    ~AnalyticsHandler() override;
    AnalyticsHandler(const AnalyticsHandler&) = delete;
    AnalyticsHandler& operator=(const AnalyticsHandler&) = delete;

    static void DescribeInjection(InjectionTable<AnalyticsHandler>& t);
    static void Describe(TypeBuilder<AnalyticsHandler>& /*t*/) {}

    // `index` the overall wave number, `levelCount` the attempts at the stage, `time` in seconds,
    // `continuee` the revives used.
    void LevelStart(int index, const std::string& gameMode, int levelCount);
    void LevelFinish(int index, const std::string& gameMode, int levelCount, int time, const std::string& result,
                     int continuee);
    void RateUs(const std::string& showReason, int rateResult);
    // "success" for true, "not_available" for false.
    void AdAvailable(const std::string& adType, const std::string& placement, bool result);
    void AdStarted(const std::string& adType, const std::string& placement, const std::string& result);
    // Reported WatchReportDelaySeconds later: "clicked" when `result` is "watched" and the ad front-end
    // saw a click, "watched" for "watched" otherwise, "canceled" for anything else.
    void AdWatch(const std::string& adType, const std::string& placement, const std::string& result);
    // Every text lower-cased.
    void BuySkin(const std::string& skinType, const std::string& skinName, const std::string& skinRarity,
                 const std::string& unlockType);
    // Only the first call of this handler is reported.
    void LevelFail(int index, int totalSeconds);
    // Never reported.
    void Restart(int index, int totalSeconds);
    void WaveStart(int levelIndex, int wave);
    void WaveFinish(int levelIndex, int wave);
    void CustomEvent(const std::string& adType, const std::string& eventType);

    // The back-ends, in order. Tests and tools may replace them.
    const std::vector<std::unique_ptr<IAnalytics>>& Providers() const { return _providers; }
    void SetProviders(std::vector<std::unique_ptr<IAnalytics>> providers);

protected:
    void Awake() override;

private:
    template <typename Call> void ForEach(Call&& call);
    void ReportWatch(const std::string& adType, const std::string& placement, const std::string& result);

    std::vector<std::unique_ptr<IAnalytics>> _providers;
    Ref<AdsSystem> _adsSystem;
    Ref<WaitSystem> _waitSystem;
    bool _wasSentTransition = false;
};

} // namespace holdout
