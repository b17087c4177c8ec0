#pragma once

#include <string>
#include <vector>

#include "framework/signals/ISignal.h"
#include "game/base/EnemyType.h"

namespace holdout {

// Waves, stage end and pause. The stage start and finish records live in StartMenu and
// FinishLevelHandler, the classes that own those events.

struct UpdateWave {
    using Signal = ISignal;
    std::string text{};
    bool showWaveCounter = false;
};

struct NextWaveCounter {
    using Signal = ISignal;
    int nextWaveTime = 0; // seconds
};

struct UpdateTime {
    using Signal = ISignal;
    int overallTime = 0; // seconds
};

struct SetInitialWave {
    using Signal = ISignal;
    int viewWaveID = 0;
    int internalWaveID = 0;
};

struct BossDefeated {
    using Signal = ISignal;
};

struct CallHeli {
    using Signal = ISignal;
    // Spawned at random while the heroes leave.
    std::vector<EnemyType> _enemiesList{};
    float _delay = 0.0f; // seconds
};

struct TriggerLoseAnalytics {
    using Signal = ISignal;
    std::string result{}; // "lose" or "leave"
};

// Pausing is this signal, never the global time scale: every timed behaviour keeps its own flag.
struct Pause {
    using Signal = ISignal;
    bool value = false;
};

} // namespace holdout
