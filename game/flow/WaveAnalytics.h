#pragma once

#include <string>

#include "engine/core/Object.h"

namespace holdout {

class AnalyticsHandler;
class GameController;
class WaveClocks;

// What the wave director tells analytics: the start and end of each wave (numbered across stages, with
// the attempt and the revives), the end of an extreme run, and the interstitial that closes a wave.
class WaveAnalytics {
public:
    // Analytics vocabulary of the director.
    static constexpr const char* ClassicMode = "classic";
    static constexpr const char* SurviveMode = "survive";
    static constexpr const char* InterstitialAdType = "interstitial";

    // The director's injected services: read at each report, so they may arrive after construction.
    WaveAnalytics(const Ref<AnalyticsHandler>& analyticsHandler, const Ref<GameController>& gameController,
                  const WaveClocks& clocks);

    void LevelStart(int index);
    // A classic end lasts as long as the wave clock says.
    void LevelFinish(int index, const std::string& result);
    void ExtremeLevelFinish(int surviveCount, int time, const std::string& result);

    // The three steps of the interstitial that closes a wave.
    void InterstitialAvailable(bool available);
    void InterstitialStarted();
    void InterstitialWatched(bool watched);

    int CurrentLevelAttempt() const;

private:
    int Revived() const;

    const Ref<AnalyticsHandler>& _analyticsHandler;
    const Ref<GameController>& _gameController;
    const WaveClocks& _clocks;
};

} // namespace holdout
