/*
 * Pins down the order of work inside one engine step by letting systems, behaviour callbacks and
 * routines all write to one log, then comparing the whole log. A second test checks how many fixed
 * ticks a run of frames produces and what a time scale of zero stops. Frames last 1/60 s and fixed
 * ticks 0.02 s, so a frame may contain no tick at all.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/routine/Wait.h"
#include "tests/engine/core/CallLog.h"

namespace holdout {
namespace {

// Records when each engine phase runs, relative to the behaviour callbacks.
class PhaseProbe : public IEngineSystem {
public:
    explicit PhaseProbe(std::vector<std::string>& log) : _log(&log) {}
    void Step(FramePhase phase, float /*dt*/) override {
        // Indexed by the numeric value of the phase, so the names must stay in the order of the
        // FramePhase enumerators; a phase beyond the seventh would read past the end.
        static const char* names[] = {"Input", "Physics", "Contacts", "Navigation", "Animation", "Tweens", "Render"};
        _log->push_back(std::string("system.") + names[static_cast<int>(phase)]);
    }

private:
    std::vector<std::string>* _log;
};

class RoutineProbe : public testing::Recorder {
public:
    using Recorder::Recorder;
    // Both routines loop forever and wait before they note anything, so each line they write marks
    // a resumption, not the start of the routine.
    void Start() override {
        Recorder::Start();
        StartRoutine(Loop());
        StartRoutine(FixedLoop());
    }
    Routine Loop() {
        while (true) {
            co_await Wait::NextFrame();
            Note("Routine");
        }
    }
    Routine FixedLoop() {
        while (true) {
            co_await Wait::FixedTick();
            Note("FixedRoutine");
        }
    }
};

class Killer : public Behaviour {
public:
    Ref<GameObject> victim;
    int loadScene = -1;
    void Update() override {
        // The handle reads empty once the victim is gone, so later frames skip the call.
        if (victim) {
            GetScene().Destroy(*victim);
        }
    }
};

TEST(FrameOrderTest, OneFrameRunsThePhasesInTheDocumentedOrder) {
    std::vector<std::string> log;
    Engine engine;
    engine.AddSystem(std::make_unique<PhaseProbe>(log),
                     {FramePhase::Input, FramePhase::Physics, FramePhase::Contacts, FramePhase::Navigation,
                      FramePhase::Animation, FramePhase::Tweens, FramePhase::Render});
    Scene& scene = engine.LoadEmptyScene();
    auto& go = scene.CreateGameObject("Probe");
    go.AddComponent<RoutineProbe>(log, "b");
    auto& victim = scene.CreateGameObject("Victim");
    victim.AddComponent<testing::Recorder>(log, "v");
    engine.Step(1.0f / 60.0f); // starts; no fixed tick yet (1/60 < 0.02)
    // Added after the first step so that the victim lives through that frame. Destruction is
    // deferred, which is why the victim still gets its Update and LateUpdate in the next frame
    // before OnDisable and OnDestroy.
    go.AddComponent<Killer>().victim = &victim;
    // Drops the wake, start and first-frame lines, leaving just the second frame to compare.
    log.clear();

    engine.Step(1.0f / 60.0f); // accumulates 2/60 > 0.02: one fixed tick
    const std::vector<std::string> expected = {
        "system.Input",                                           // 1
        "b.FixedUpdate",     "v.FixedUpdate",                     // 3b
        "system.Physics",    "system.Contacts",                   // 3c, 3d
        "b.FixedRoutine",                                         // 3e
        "b.Update",          "v.Update",                          // 5 (the killer starts this frame: it was added late)
        "b.Routine",                                              // 6
        "system.Navigation", "system.Animation", "system.Tweens", // 7-9
        "b.LateUpdate",      "v.LateUpdate",                      // 10
        "v.OnDisable",       "v.OnDestroy",                       // 11
        "system.Render",                                          // 13
    };
    EXPECT_EQ(log, expected);
}

TEST(FrameOrderTest, FixedTicksAccumulateGameTime) {
    std::vector<std::string> log;
    Engine engine;
    Scene& scene = engine.LoadEmptyScene();
    scene.CreateGameObject("P").AddComponent<testing::Recorder>(log, "p");
    for (int i = 0; i < 60; ++i) {
        engine.Step(1.0f / 60.0f);
    }
    EXPECT_EQ(testing::Only(log, ".FixedUpdate").size(), 50u) << "one second is fifty 0.02 s ticks";
    engine.GetTime().SetTimeScale(0.0f);
    // Clears the fifty ticks already logged, so the checks below see the stopped frame alone.
    log.clear();
    engine.Step(1.0f / 60.0f);
    EXPECT_TRUE(testing::Only(log, ".FixedUpdate").empty()) << "a stopped clock runs no fixed ticks";
    EXPECT_EQ(testing::Only(log, ".Update").size(), 1u) << "but frames still run";
}

} // namespace
} // namespace holdout
