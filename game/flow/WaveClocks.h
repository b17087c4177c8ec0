#pragma once

#include "engine/routine/Routine.h"

namespace holdout {

class Behaviour;

// The stage's clocks, in whole seconds of game time: since the script began, since the current wave
// began and since the last interstitial attempt. They tick as routines of their owner, so stopping the
// owner's routines stops every clock at once; none of them stops for a pause.
class WaveClocks {
public:
    explicit WaveClocks(Behaviour& owner);

    // From zero, for the rest of the stage.
    void StartLevelTimer();
    // From zero; each second is also stored as the wave's progress, so a resumed stage knows how far
    // into its wave it was.
    void StartWaveTimer();
    void StopWaveTimer();
    // Goes on from where it stood; a running clock is left alone.
    void StartInterstitialCooldown();
    // Back to zero and stopped, until StartInterstitialCooldown runs it again.
    void ResetInterstitialCooldown();
    // The owner has stopped all its routines: the readings stay, nothing runs any more.
    void OnStopped();

    int OverallTimeFromLevelStarted() const { return _overallTimeFromLevelStarted; }
    int TimeFromWaveStarted() const { return _timeFromWaveStarted; }
    int TimeFromLastInterstitial() const { return _timeFromLastInterstitial; }

private:
    Routine LevelTimer();
    Routine WaveTimer();
    Routine InterstitialCooldown();

    Behaviour& _owner;
    int _overallTimeFromLevelStarted = 0;
    int _timeFromWaveStarted = 0;
    int _timeFromLastInterstitial = 0;
    RoutineHandle _timeCalculateRoutine;
    RoutineHandle _interstitialCooldownRoutine;
};

} // namespace holdout
