#pragma once

#include <cstdint>

#include "engine/core/Scene.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "game/autopilot/Autopilot.h"
#include "tests/game/flow/FlowTestSupport.h"

namespace holdout::autopilottest {

// Build index of the first stage, where a first launch goes after consent.
inline constexpr int FirstStage = 2;

// A first launch of the shipped game on fresh saves, with the scripted player at the controls.
class AutopilotRun {
public:
    AutopilotRun(flowtest::ShippedGame& game, std::uint64_t seed)
        : launch(game.composition.content, saves, seed), autopilot(launch.engine, game.composition.autopilot) {
        launch.engine.AddInputSource(autopilot);
        launch.engine.LoadScene(0);
    }
    ~AutopilotRun() { launch.engine.RemoveInputSource(autopilot); }
    AutopilotRun(const AutopilotRun&) = delete;
    AutopilotRun& operator=(const AutopilotRun&) = delete;
    AutopilotRun(AutopilotRun&&) = delete;
    AutopilotRun& operator=(AutopilotRun&&) = delete;

    bool InStage() { return launch.engine.HasActiveScene() && launch.ActiveIndex() == FirstStage; }
    template <typename T> T* Find() { return launch.ActiveScene().FindObjectOfType<T>(); }

    MemoryPreferenceStore saves;
    flowtest::Launch launch;
    Autopilot autopilot;
};

} // namespace holdout::autopilottest
