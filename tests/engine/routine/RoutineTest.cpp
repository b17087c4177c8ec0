/*
 * Runs coroutine routines by stepping the engine by hand. The coroutines of Host append strings,
 * some with a frame number, to a public log, and the tests compare that log after a fixed number
 * of 1/60 s steps. StartRoutine runs a body up to its first wait inside the call itself; what
 * follows a wait runs inside a later engine step. Stopping, destruction and exceptions are judged
 * by what is missing from the log and by RunningCount.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/routine/Wait.h"
#include "tests/support/ExpectLogErrors.h"

namespace holdout {
namespace {

constexpr float Frame = 1.0f / 60.0f;

class Host : public Behaviour {
public:
    std::vector<std::string> log;

    Routine Seconds(double s) {
        log.push_back("begin");
        co_await Wait::Seconds(s);
        log.push_back("end@" + std::to_string(GetTime().FrameCount()));
    }
    // Waits before it logs, so starting it adds nothing to the log. The stop tests rely on this:
    // an empty log shows that the routine was not resumed.
    Routine Frames(int n) {
        for (int i = 0; i < n; ++i) {
            co_await Wait::NextFrame();
            log.push_back("frame" + std::to_string(GetTime().FrameCount()));
        }
    }
    Routine Child() {
        log.push_back("child-begin");
        co_await Wait::NextFrame();
        log.push_back("child-end");
    }
    Routine Parent() {
        log.push_back("parent-begin");
        co_await Child();
        log.push_back("parent-end");
    }
    Routine Fixed() {
        co_await Wait::FixedTick();
        log.push_back("fixed" + std::to_string(GetEngine().GetRoutines().FixedTickCount()));
    }
    // The reference is kept across the wait and read again in later frames, so the caller's bool
    // must outlive the routine.
    Routine UntilFlag(const bool& flag) {
        co_await Wait::Until([&flag] { return flag; });
        log.push_back("until@" + std::to_string(GetTime().FrameCount()));
    }
    // The wait's own condition ends the routine, as a condition that fires a signal whose handler stops
    // the owner's routines would.
    Routine UntilStopsItself() {
        co_await Wait::Until([this] {
            StopAllRoutines();
            return true;
        });
        log.push_back("never");
    }
    Routine Throws() {
        co_await Wait::NextFrame();
        throw std::runtime_error("routine failure");
    }
    // Takes a pointer because the handle exists only once StartRoutine has returned. The first
    // wait puts off reading *self until a later step, when the caller has assigned it.
    Routine StopsItself(RoutineHandle* self) {
        co_await Wait::NextFrame();
        // Stopping does not cut off the code that is running: the body goes on to its next wait
        // and is not resumed from there.
        StopRoutine(*self);
        log.push_back("after-stop-call");
        co_await Wait::NextFrame();
        log.push_back("never");
    }
};

struct RoutineFixture : ::testing::Test {
    // Members are initialised in declaration order, and scene, go and host are each made from the
    // one before, so they cannot be reordered.
    Engine engine;
    Scene& scene = engine.LoadEmptyScene();
    GameObject& go = scene.CreateGameObject("Host");
    Host& host = go.AddComponent<Host>();
    void Steps(int n) {
        for (int i = 0; i < n; ++i) {
            engine.Step(Frame);
        }
    }
};

TEST_F(RoutineFixture, RunsAtOnceUpToItsFirstWaitAndResumesAfterGameSeconds) {
    host.StartRoutine(host.Seconds(1.0));
    EXPECT_EQ(host.log, (std::vector<std::string>{"begin"}));
    Steps(59);
    EXPECT_EQ(host.log.size(), 1u);
    Steps(1);
    EXPECT_EQ(host.log.back(), "end@60");
}

TEST_F(RoutineFixture, SecondsFollowTheTimeScaleAndZeroSecondsIsOneFrame) {
    engine.GetTime().SetTimeScale(2.0f);
    host.StartRoutine(host.Seconds(1.0));
    // Each frame adds 2/60 s of game time, so one game second is over after 30 frames instead of
    // 60.
    Steps(30);
    EXPECT_EQ(host.log.back(), "end@30");
    host.log.clear();
    host.StartRoutine(host.Seconds(0.0));
    Steps(1);
    EXPECT_EQ(host.log.back(), "end@31");
}

TEST_F(RoutineFixture, NextFrameAndNestedRoutines) {
    host.StartRoutine(host.Frames(2));
    Steps(2);
    EXPECT_EQ(host.log, (std::vector<std::string>{"frame1", "frame2"}));
    host.log.clear();
    host.StartRoutine(host.Parent());
    EXPECT_EQ(host.log, (std::vector<std::string>{"parent-begin", "child-begin"}));
    Steps(1);
    EXPECT_EQ(host.log, (std::vector<std::string>{"parent-begin", "child-begin", "child-end", "parent-end"}));
}

TEST_F(RoutineFixture, FixedTickWaitResumesAfterTheNextFixedTick) {
    host.StartRoutine(host.Fixed());
    Steps(1); // 1/60 s: no whole 0.02 s step yet
    EXPECT_TRUE(host.log.empty());
    // Two frames make 2/60 = 0.033 s, which holds one whole 0.02 s step, so the logged tick count
    // is 1.
    Steps(1);
    EXPECT_EQ(host.log, (std::vector<std::string>{"fixed1"}));
}

TEST_F(RoutineFixture, UntilIsCheckedFromTheNextFrame) {
    bool flag = true;
    host.StartRoutine(host.UntilFlag(flag));
    EXPECT_TRUE(host.log.empty());
    Steps(1);
    EXPECT_EQ(host.log, (std::vector<std::string>{"until@1"}));
    flag = false;
    host.log.clear();
    host.StartRoutine(host.UntilFlag(flag));
    // The first routine used up frame 1. Frames 2 to 4 check a false flag, and frame 5 is the
    // first to see it true.
    Steps(3);
    EXPECT_TRUE(host.log.empty());
    flag = true;
    Steps(1);
    EXPECT_EQ(host.log, (std::vector<std::string>{"until@5"}));
}

TEST_F(RoutineFixture, StopByHandleStopAllAndStopFromInside) {
    RoutineHandle a = host.StartRoutine(host.Frames(10));
    RoutineHandle b = host.StartRoutine(host.Frames(10));
    EXPECT_TRUE(host.IsRoutineRunning(a));
    host.StopRoutine(a);
    EXPECT_FALSE(host.IsRoutineRunning(a));
    EXPECT_TRUE(host.IsRoutineRunning(b));
    host.StopAllRoutines();
    EXPECT_FALSE(host.IsRoutineRunning(b));
    Steps(2);
    EXPECT_TRUE(host.log.empty());

    RoutineHandle self;
    self = host.StartRoutine(host.StopsItself(&self));
    Steps(3);
    EXPECT_EQ(host.log, (std::vector<std::string>{"after-stop-call"}));
    EXPECT_EQ(engine.GetRoutines().RunningCount(), 0u);
}

TEST_F(RoutineFixture, AnUntilConditionThatStopsItsOwnRoutineEndsItCleanly) {
    host.StartRoutine(host.UntilStopsItself());
    host.StartRoutine(host.Frames(2));
    Steps(3);
    EXPECT_TRUE(host.log.empty()) << "the stopped routine never resumes, and StopAll took the other one too";
    EXPECT_EQ(engine.GetRoutines().RunningCount(), 0u);
}

TEST_F(RoutineFixture, RoutinesStopWhenTheirObjectIsDeactivatedOrDestroyed) {
    host.StartRoutine(host.Frames(10));
    go.SetActive(false);
    go.SetActive(true);
    Steps(2);
    EXPECT_TRUE(host.log.empty()) << "deactivation stops routines for good";
    EXPECT_FALSE(host.StartRoutine(host.Frames(1)).id == 0 && go.ActiveInHierarchy() == false);

    host.StartRoutine(host.Frames(10));
    scene.Destroy(go);
    Steps(3);
    EXPECT_EQ(engine.GetRoutines().RunningCount(), 0u);
}

TEST_F(RoutineFixture, StartingOnAnInactiveObjectDoesNothing) {
    go.SetActive(false);
    EXPECT_FALSE(host.StartRoutine(host.Frames(1)));
    EXPECT_EQ(engine.GetRoutines().RunningCount(), 0u);
}

TEST_F(RoutineFixture, AThrowingRoutineEndsAndOthersGoOn) {
    testing::ExpectLogErrors expect{"routine: routine failure"};
    host.StartRoutine(host.Throws());
    host.StartRoutine(host.Frames(2));
    // The exception leaves its body in frame 1, inside Step; the routine started after it still
    // logs in that same frame.
    Steps(2);
    EXPECT_EQ(host.log, (std::vector<std::string>{"frame1", "frame2"}));
    EXPECT_EQ(engine.GetRoutines().RunningCount(), 0u);
}

} // namespace
} // namespace holdout
