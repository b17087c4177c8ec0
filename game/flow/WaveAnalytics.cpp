/*
 * Forwards the wave director's reports to the analytics handler, adding the mode name, the
 * attempt, the revives and, for classic waves, the time from the wave clock. Without a handler a
 * report is dropped silently.
 */
#include "game/flow/WaveAnalytics.h"

#include "game/base/AdPlacements.h"
#include "game/flow/GameController.h"
#include "game/flow/WaveClocks.h"
#include "game/monetisation/AnalyticsHandler.h"

namespace holdout {

// Binds to the caller's Ref fields and the clocks themselves, not to copies, so all three must
// outlive this object.
WaveAnalytics::WaveAnalytics(const Ref<AnalyticsHandler>& analyticsHandler, const Ref<GameController>& gameController,
                             const WaveClocks& clocks)
    : _analyticsHandler(analyticsHandler), _gameController(gameController), _clocks(clocks) {}

// Without a game controller the attempt is reported as 0, as Revived does for revives.
int WaveAnalytics::CurrentLevelAttempt() const {
    return _gameController ? _gameController->CurrentLevelAttempt() : 0;
}

int WaveAnalytics::Revived() const {
    return _gameController ? _gameController->Revived() : 0;
}

void WaveAnalytics::LevelStart(int index) {
    if (_analyticsHandler) {
        _analyticsHandler->LevelStart(index, ClassicMode, CurrentLevelAttempt());
    }
}

void WaveAnalytics::LevelFinish(int index, const std::string& result) {
    if (_analyticsHandler) {
        _analyticsHandler->LevelFinish(index, ClassicMode, CurrentLevelAttempt(), _clocks.TimeFromWaveStarted(), result,
                                       Revived());
    }
}

// Passes the survive count where a classic report passes the wave index, and takes its time from
// the caller, not from the wave clock.
void WaveAnalytics::ExtremeLevelFinish(int surviveCount, int time, const std::string& result) {
    if (_analyticsHandler) {
        _analyticsHandler->LevelFinish(surviveCount, SurviveMode, CurrentLevelAttempt(), time, result, Revived());
    }
}

// Sent for a missing ad as well as a ready one; the started and watched reports follow only when
// an ad was ready.
void WaveAnalytics::InterstitialAvailable(bool available) {
    if (_analyticsHandler) {
        _analyticsHandler->AdAvailable(InterstitialAdType, std::string(AdPlacements::FinishWave), available);
    }
}

void WaveAnalytics::InterstitialStarted() {
    if (_analyticsHandler) {
        _analyticsHandler->AdStarted(InterstitialAdType, std::string(AdPlacements::FinishWave), "start");
    }
}

void WaveAnalytics::InterstitialWatched(bool watched) {
    if (_analyticsHandler) {
        // Whatever was not watched is reported as canceled; there is no separate result for an ad
        // that failed.
        _analyticsHandler->AdWatch(InterstitialAdType, std::string(AdPlacements::FinishWave),
                                   watched ? "watched" : "canceled");
    }
}

} // namespace holdout
