/*
 * Counts whole seconds for a stage with three endless coroutines, each waiting one second and then
 * adding one to its own counter. The counters outlive the routines that advance them, so a stopped
 * clock can still be read. The wave and interstitial clocks keep a handle and can be stopped one
 * by one; the level timer keeps none and runs until the owner stops all its routines.
 */
#include "game/flow/WaveClocks.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/routine/Wait.h"
#include "game/base/PrefsKeys.h"

namespace holdout {

WaveClocks::WaveClocks(Behaviour& owner) : _owner(owner) {}

void WaveClocks::StartLevelTimer() {
    _owner.StartRoutine(LevelTimer());
}

void WaveClocks::StartWaveTimer() {
    // The old handle is overwritten, not stopped: call StopWaveTimer before a restart, or two
    // routines would add to the same count.
    _timeCalculateRoutine = _owner.StartRoutine(WaveTimer());
}

void WaveClocks::StopWaveTimer() {
    _owner.StopRoutine(_timeCalculateRoutine);
    _timeCalculateRoutine = {};
}

void WaveClocks::StartInterstitialCooldown() {
    if (!_owner.IsRoutineRunning(_interstitialCooldownRoutine)) {
        _interstitialCooldownRoutine = _owner.StartRoutine(InterstitialCooldown());
    }
}

void WaveClocks::ResetInterstitialCooldown() {
    _timeFromLastInterstitial = 0;
    _owner.StopRoutine(_interstitialCooldownRoutine);
    _interstitialCooldownRoutine = {};
}

void WaveClocks::OnStopped() {
    _timeCalculateRoutine = {};
    _interstitialCooldownRoutine = {};
}

Routine WaveClocks::LevelTimer() {
    _overallTimeFromLevelStarted = 0;
    for (;;) {
        co_await Wait::Seconds(1.0);
        ++_overallTimeFromLevelStarted;
    }
}

Routine WaveClocks::WaveTimer() {
    _timeFromWaveStarted = 0;
    for (;;) {
        co_await Wait::Seconds(1.0);
        ++_timeFromWaveStarted;
        // The zero above is not stored; the first value written is 1, after the first full second.
        PrefsKeys::SetInt(_owner.GetEngine().GetPreferences(), PrefsKeys::LastProgressWaveTime, _timeFromWaveStarted);
    }
}

Routine WaveClocks::InterstitialCooldown() {
    // No reset here, unlike the other two timers; ResetInterstitialCooldown is what zeroes this
    // count.
    for (;;) {
        co_await Wait::Seconds(1.0);
        ++_timeFromLastInterstitial;
    }
}

} // namespace holdout
