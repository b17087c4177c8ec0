/*
 * Checks when WaitSystem calls back, and when it must not: after game time or one frame, with a
 * stopped clock, no target, a stopped handle, or a system or requester that is gone. Waits are
 * started on the fixture's system and the engine is stepped by a fixed tick, so each due time
 * becomes a frame count. The requester counts its calls, which shows both a missing call and a
 * repeated one. The last test covers which system Instance returns.
 */
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "framework/waits/WaitSystem.h"
#include "tests/support/LogCapture.h"

namespace holdout {
namespace {

constexpr float Tick = 0.1f;

class Requester : public Behaviour {
public:
    void Hit() { ++hits; }
    void Fail() { throw std::runtime_error("respawn point missing"); }
    int hits = 0;
};

class WaitSystemTest : public ::testing::Test {
protected:
    void Steps(int count) {
        for (int i = 0; i < count; ++i) {
            engine.Step(Tick);
        }
    }

    // The order matters: the scene comes from the engine, the objects from the scene and the
    // components from the objects.
    Engine engine;
    Scene& scene = engine.LoadEmptyScene();
    GameObject& system = scene.CreateGameObject("System");
    WaitSystem& waits = system.AddComponent<WaitSystem>();
    GameObject& zombie = scene.CreateGameObject("Zombie");
    Requester& requester = zombie.AddComponent<Requester>();
};

TEST_F(WaitSystemTest, CallsBackAfterTheGameSecondsHavePassed) {
    struct Case {
        float timeScale;
        int framesBefore; // frames of 0.1 s that pass without the call
    };
    // The wait runs on scaled time. At scale 0.5 a frame is worth 0.05 s, so one second takes 20
    // frames: 19 pass without the call and the next one makes it. At scale 2 a frame is worth 0.2
    // s and the fifth one calls.
    for (const Case c : {Case{1.0f, 9}, Case{0.5f, 19}, Case{2.0f, 4}}) {
        SCOPED_TRACE(c.timeScale);
        engine.GetTime().SetTimeScale(c.timeScale);
        requester.hits = 0;
        waits.WaitRoutine(1.0f, requester, &Requester::Hit);
        Steps(c.framesBefore);
        EXPECT_EQ(requester.hits, 0);
        Steps(1);
        EXPECT_EQ(requester.hits, 1);
        // Twenty more frames, at least as long as the longest wait above, show that a wait fires
        // once and does not repeat.
        Steps(20);
        EXPECT_EQ(requester.hits, 1);
    }
}

TEST_F(WaitSystemTest, AStoppedClockNeverCallsBack) {
    engine.GetTime().SetTimeScale(0.0f);
    waits.WaitRoutine(0.5f, requester, &Requester::Hit);
    Steps(100);
    EXPECT_EQ(requester.hits, 0);
}

TEST_F(WaitSystemTest, AFrameWaitCallsBackOnTheNextFrame) {
    waits.WaitFrameRoutine(requester, &Requester::Hit);
    // The call must not come from inside WaitFrameRoutine itself.
    EXPECT_EQ(requester.hits, 0);
    Steps(1);
    EXPECT_EQ(requester.hits, 1);
    Steps(3);
    EXPECT_EQ(requester.hits, 1);
}

TEST_F(WaitSystemTest, ACallbackWithoutATargetIsNeverCalled) {
    int calls = 0;
    // Both waits would be due well within the five steps, so a count of zero means the missing
    // target suppressed the call.
    waits.WaitRoutine(0.1f, nullptr, [&calls] { ++calls; });
    waits.WaitFrameRoutine(Ref<Object>(), [&calls] { ++calls; });
    Steps(5);
    EXPECT_EQ(calls, 0);
}

TEST_F(WaitSystemTest, StoppingTheHandleCancelsOnlyThatWait) {
    const RoutineHandle cancelled = waits.WaitRoutine(0.5f, requester, &Requester::Hit);
    int other = 0;
    // Same length and same requester as the cancelled wait, so only the handle can tell the two
    // apart.
    waits.WaitRoutine(0.5f, requester, [&other] { ++other; });
    ASSERT_TRUE(cancelled);
    waits.StopRoutine(cancelled);
    Steps(10);
    EXPECT_EQ(requester.hits, 0);
    EXPECT_EQ(other, 1);
}

TEST_F(WaitSystemTest, WaitsEndWithTheSystemObjectWithoutCallingBack) {
    for (const bool destroy : {false, true}) {
        SCOPED_TRACE(destroy ? "destroyed" : "deactivated");
        // A separate engine for each pass, since the first pass leaves a destroyed or switched-off
        // system behind.
        Engine local;
        Scene& s = local.LoadEmptyScene();
        GameObject& sys = s.CreateGameObject("System");
        auto& w = sys.AddComponent<WaitSystem>();
        auto& r = s.CreateGameObject("Zombie").AddComponent<Requester>();
        // Destruction lands at the end of the frame, so only waits due after it are in question.
        w.WaitRoutine(0.3f, r, &Requester::Hit);
        w.WaitRoutine(0.5f, r, &Requester::Hit);
        destroy ? s.Destroy(sys) : sys.SetActive(false);
        // Ten frames reach past both due times, frame 3 and frame 5, so a surviving wait would
        // show up as a hit.
        for (int i = 0; i < 10; ++i) {
            local.Step(Tick);
        }
        EXPECT_EQ(r.hits, 0);
        if (destroy) {
            continue;
        }
        // Switching the object back on does not bring the waits back, and a wait asked for while it
        // was off never started.
        EXPECT_FALSE(w.WaitRoutine(0.1f, r, &Requester::Hit));
        sys.SetActive(true);
        for (int i = 0; i < 10; ++i) {
            local.Step(Tick);
        }
        EXPECT_EQ(r.hits, 0);
    }
}

TEST_F(WaitSystemTest, TheRequestersStateDecidesWhetherTheCallIsMade) {
    // Switched off, the requester still gets its call; destroyed, the call is skipped instead of
    // reaching into a dead behaviour.
    GameObject& other = scene.CreateGameObject("Soldier");
    auto& destroyed = other.AddComponent<Requester>();
    waits.WaitRoutine(0.3f, requester, &Requester::Hit);
    waits.WaitRoutine(0.3f, destroyed, &Requester::Hit);
    // Both requesters change state at least two frames before their waits are due at frame 3, so
    // the check happens when the call is made and not when the wait is started.
    zombie.SetActive(false);
    scene.Destroy(other);
    Steps(5);
    EXPECT_EQ(requester.hits, 1);
}

TEST_F(WaitSystemTest, AThrowingCallbackIsLoggedAndTheOthersStillRun) {
    testing::LogCapture log;
    int before = 0;
    int after = 0;
    waits.WaitRoutine(0.2f, requester, [&before] { ++before; });
    // Placed between two harmless waits that are due in the same frame, so the test shows that
    // neither an earlier nor a later callback is lost.
    waits.WaitRoutine(0.2f, requester, &Requester::Fail);
    waits.WaitRoutine(0.2f, requester, [&after] { ++after; });
    const RoutineHandle later = waits.WaitRoutine(0.5f, requester, &Requester::Hit);
    Steps(2);
    EXPECT_EQ(before, 1);
    EXPECT_EQ(after, 1);
    EXPECT_TRUE(log.Contains("error: WaitSystem callback: respawn point missing")) << log.Text();
    // The exception must not end waits that are still pending: this one is due at frame 5, three
    // steps further on.
    EXPECT_TRUE(waits.IsRoutineRunning(later));
    Steps(3);
    EXPECT_EQ(requester.hits, 1);
}

TEST_F(WaitSystemTest, InstanceIsTheFirstThatWokeUntilItIsGone) {
    GameObject& second = scene.CreateGameObject("System (1)");
    auto& later = second.AddComponent<WaitSystem>();
    // Unlike CoroutineHelper, a later system does not replace the first; it takes over only once
    // the first is destroyed.
    EXPECT_EQ(WaitSystem::Instance(scene), &waits);

    scene.Destroy(system);
    Steps(1);
    EXPECT_EQ(WaitSystem::Instance(scene), &later);

    Scene& next = engine.LoadEmptyScene(1, "Stage");
    // The instance belongs to a scene, so a system from the previous scene is not found from the
    // new one.
    EXPECT_EQ(WaitSystem::Instance(next), nullptr);
    auto& fresh = next.CreateGameObject("System").AddComponent<WaitSystem>();
    EXPECT_EQ(WaitSystem::Instance(next), &fresh);
}

} // namespace
} // namespace holdout
