/*
 * Runs tweens inside a real engine that is stepped by hand, and checks which values they applied
 * and on which frame they finished. A test adds tweens through the manager or the Tweens
 * shorthand, advances time with Frames, then reads a probe, a handle or the transform. The first
 * step after adding a tween already counts towards its time. Tests that loop over cases keep using
 * one engine, so each case must finish or kill its tweens before the locals they captured go out
 * of scope.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/tween/CatmullRomPath.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "tests/engine/tween/TweenTestHelpers.h"
#include "tests/support/LogCapture.h"

namespace holdout {
namespace {

using testing::ExpectNear;
using testing::LogCapture;
using testing::NearestApproach;
using testing::Winding;

constexpr float Frame = 1.0f / 60.0f;

// What one tween applied and completed, frame by frame.
struct Probe {
    std::vector<float> values;
    // Grows in step with `values`: entry i is the frame on which value i was applied.
    std::vector<long long> applyFrames;
    std::vector<long long> completeFrames;
};

// The members initialise in declaration order and each needs the one before it: the manager is
// registered with the engine, the scene comes from the engine, and the object from the scene.
// Reordering them would use a reference before it is bound.
struct TweenFixture : ::testing::Test {
    Engine engine;
    TweenManager& tweens = engine.AddSystem(std::make_unique<TweenManager>(), {FramePhase::Tweens});
    Scene& scene = engine.LoadEmptyScene();
    GameObject& go = scene.CreateGameObject("Mover");
    Transform& transform = go.GetTransform();

    // `dt` is the frame time before the time scale is applied, so at a scale of 0.5 a tween
    // advances by half of it.
    void Frames(int count, float dt = Frame) {
        for (int i = 0; i < count; ++i) {
            engine.Step(dt);
        }
    }
    long long Now() const { return engine.GetTime().FrameCount(); }

    // A linear tween that records into `probe`.
    TweenHandle Record(Probe& probe, float duration, const Object* target = nullptr) {
        // The setter and the callback hold `probe` by reference, so it has to outlive the tween.
        // With linear easing a recorded value is simply elapsed time over duration, which is why
        // tests can expect 0.5 after 30 of 60 frames.
        return tweens
            .Add(
                duration,
                [this, &probe](float p) {
                    probe.values.push_back(p);
                    probe.applyFrames.push_back(Now());
                },
                target)
            .SetEase(Ease::Linear)
            .OnComplete([this, &probe] { probe.completeFrames.push_back(Now()); });
    }
};
// ---- Timing ----------------------------------------------------------------------------------------

TEST_F(TweenFixture, CompletesOnTheFrameItsTimeRunsOutAndCallsBackOnce) {
    // `completeFrame` counts steps from the moment the tween is added. With 0.1 s frames and a
    // duration of 0.35 s, three steps reach 0.3 and the fourth passes the end, so it is 4. At half
    // time scale each 1/60 s step is worth 1/120 s, so one second takes 120.
    struct Case {
        const char* name;
        float dt;
        float timeScale;
        float duration;
        float delay;
        long long completeFrame;
    };
    const Case cases[] = {
        {"1 s at 60 fps", 1.0f / 60.0f, 1.0f, 1.0f, 0.0f, 60},
        {"1 s at 30 fps", 1.0f / 30.0f, 1.0f, 1.0f, 0.0f, 30},
        {"1 s at 144 fps", 1.0f / 144.0f, 1.0f, 1.0f, 0.0f, 144},
        // 0.02f is a hair under 1/50: fifty of them fall short of a second by a rounding error.
        {"1 s at 50 fps", 1.0f / 50.0f, 1.0f, 1.0f, 0.0f, 50},
        {"uneven frames", 0.1f, 1.0f, 0.35f, 0.0f, 4},
        {"half time scale", 1.0f / 60.0f, 0.5f, 1.0f, 0.0f, 120},
        {"after a delay", 1.0f / 60.0f, 1.0f, 0.5f, 0.5f, 60},
        {"zero duration", 1.0f / 60.0f, 1.0f, 0.0f, 0.0f, 1},
        {"zero duration after a delay", 1.0f / 60.0f, 1.0f, 0.0f, 0.25f, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine.GetTime().SetTimeScale(c.timeScale);
        const long long start = Now();
        Probe probe;
        TweenHandle handle = Record(probe, c.duration).SetDelay(c.delay);
        // Stops one step short, so finishing early fails here and finishing late fails the exact
        // frame check below.
        Frames(static_cast<int>(c.completeFrame) - 1, c.dt);
        EXPECT_TRUE(handle.IsActive());
        EXPECT_TRUE(probe.completeFrames.empty());
        // Runs well past the end, so that a second completion or a late setter call would show up
        // in the probe.
        Frames(30, c.dt);

        ASSERT_EQ(probe.completeFrames.size(), 1u);
        EXPECT_EQ(probe.completeFrames[0] - start, c.completeFrame);
        ASSERT_FALSE(probe.values.empty());
        // Exact on purpose: the last value must be the end itself, not a sum of frame times that
        // lands close to it.
        EXPECT_EQ(probe.values.back(), 1.0f);
        EXPECT_EQ(probe.applyFrames.back(), probe.completeFrames[0]);
        // Nothing moves before the delay is over, and the value only ever goes forward.
        const float dtGame = c.dt * c.timeScale;
        // For a delay of 0.5 s at 60 fps the first value may come no earlier than step 30.
        // Dividing by the scaled frame time keeps the bound right when the time scale is not 1.
        EXPECT_GE(probe.applyFrames.front() - start, std::lround(c.delay / dtGame));
        for (size_t i = 1; i < probe.values.size(); ++i) {
            // Strictly greater, so applying the same value twice fails too. A zero duration tween
            // applies once and skips this loop.
            EXPECT_GT(probe.values[i], probe.values[i - 1]);
        }
        EXPECT_FALSE(handle.IsActive());
        EXPECT_FALSE(handle.IsPlaying());
        handle.Kill(true);
        EXPECT_EQ(probe.completeFrames.size(), 1u) << "a finished tween cannot complete again";
    }
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(TweenFixture, PauseKeepsProgressThroughHandleOrManager) {
    for (bool viaManager : {false, true}) {
        SCOPED_TRACE(viaManager ? "PauseAll" : "handle");
        const long long start = Now();
        Probe probe;
        TweenHandle handle = Record(probe, 1.0f);
        Frames(30);
        ASSERT_NEAR(probe.values.back(), 0.5f, 1e-4f);
        // Both routes must have the same effect on this tween, so the rest of the loop body does
        // not care which one was taken.
        viaManager ? tweens.PauseAll() : handle.Pause();
        EXPECT_TRUE(handle.IsActive());
        EXPECT_FALSE(handle.IsPlaying());
        const size_t applied = probe.values.size();
        Frames(30);
        EXPECT_EQ(probe.values.size(), applied);
        viaManager ? tweens.ResumeAll() : handle.Resume();
        EXPECT_TRUE(handle.IsPlaying());
        Frames(1);
        EXPECT_NEAR(probe.values.back(), 31.0f / 60.0f, 1e-4f) << "resumes where it stopped, not from the clock";
        Frames(40);
        ASSERT_EQ(probe.completeFrames.size(), 1u);
        // 30 steps played, 30 paused and 30 more to cover the second half make 90.
        EXPECT_EQ(probe.completeFrames[0] - start, 90);
    }
}

TEST_F(TweenFixture, KillLeavesTheValueKillCompleteJumpsToTheEnd) {
    for (bool complete : {false, true}) {
        SCOPED_TRACE(complete ? "Kill(true)" : "Kill()");
        float value = 0.0f;
        int completions = 0;
        TweenHandle handle =
            tweens.Add(1.0f, [&](float p) { value = p; }).SetEase(Ease::Linear).OnComplete([&] { ++completions; });
        Frames(15);
        handle.Kill(complete);
        EXPECT_FALSE(handle.IsActive());
        // Fifteen of sixty frames is a quarter of the way. Kill() must leave the value there,
        // while Kill(true) must apply the end value first.
        EXPECT_EQ(value, complete ? 1.0f : 0.25f);
        EXPECT_EQ(completions, complete ? 1 : 0);
        Frames(60);
        EXPECT_EQ(value, complete ? 1.0f : 0.25f);
        EXPECT_EQ(completions, complete ? 1 : 0);
        // In the first round the tween was killed without completing, and asking for completion
        // afterwards must not bring it back.
        handle.Kill(true);
        EXPECT_EQ(completions, complete ? 1 : 0);
    }
    // Still waiting out its delay: completing goes straight to the end as well.
    float delayed = 0.0f;
    TweenHandle waiting = tweens.Add(1.0f, [&](float p) { delayed = p; }).SetDelay(5.0f);
    Frames(2);
    waiting.Kill(true);
    // No ease is set here, and none is needed: the curves end at exactly 1, so the end value does
    // not depend on the default.
    EXPECT_EQ(delayed, 1.0f);
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(TweenFixture, DefaultHandleReadsInactiveAndIgnoresCalls) {
    TweenHandle none;
    EXPECT_FALSE(none.IsActive());
    EXPECT_FALSE(none.IsPlaying());
    none.Pause();
    none.Resume();
    none.Kill(true);
    // The setters must be chainable on an empty handle as well, and hand back one that is still
    // inactive.
    EXPECT_FALSE(none.SetEase(Ease::Linear).SetDelay(1.0f).SetLoops(3).OnComplete([] {}).IsActive());
}

TEST_F(TweenFixture, KillAllFromInsideACallback) {
    for (bool complete : {false, true}) {
        SCOPED_TRACE(complete ? "KillAll(true)" : "KillAll()");
        Probe first;
        Probe sameFrame;
        Probe longer;
        Probe startedInCallback;
        // This replaces the callback that Record installed, so it has to record the frame itself.
        // If both ran, the count of one below would fail.
        Record(first, 10 * Frame).OnComplete([&, complete] {
            first.completeFrames.push_back(Now());
            tweens.KillAll(complete);
            // Started after KillAll has returned, so the kill must not reach it. That leaves it as
            // the one active tween after step 10.
            Record(startedInCallback, 2 * Frame);
        });
        // Finishes on the same step, after the first one's callback has already killed it.
        Record(sameFrame, 10 * Frame);
        // Far from its end at step 10, so it can complete here only through KillAll(true).
        Record(longer, 60 * Frame);
        const long long start = Now();
        Frames(10);

        EXPECT_EQ(first.completeFrames.size(), 1u);
        EXPECT_EQ(sameFrame.completeFrames.size(), complete ? 1u : 0u);
        EXPECT_EQ(longer.completeFrames.size(), complete ? 1u : 0u);
        if (complete) {
            EXPECT_EQ(longer.values.back(), 1.0f);
        }
        EXPECT_TRUE(startedInCallback.values.empty()) << "a tween made during a step starts on the next one";
        EXPECT_EQ(tweens.ActiveCount(), 1);
        Frames(1);
        ASSERT_EQ(startedInCallback.values.size(), 1u);
        EXPECT_NEAR(startedInCallback.values[0], 0.5f, 1e-5f);
        Frames(5);
        ASSERT_EQ(startedInCallback.completeFrames.size(), 1u);
        // Made during step 10, it first moves on step 11, reaching half of its two frames, and
        // finishes on step 12.
        EXPECT_EQ(startedInCallback.completeFrames[0] - start, 12);
        // Checked again after more steps, since a tween completed by KillAll must not complete a
        // second time.
        EXPECT_EQ(longer.completeFrames.size(), complete ? 1u : 0u);
        EXPECT_EQ(tweens.ActiveCount(), 0);
    }
}

TEST_F(TweenFixture, FailingCallbacksAndSettersAreLoggedAndTheRestRun) {
    // Has to exist before the first step, because both failures are logged while the engine is
    // stepping.
    LogCapture log;
    Probe after;
    int badSetterCalls = 0;
    tweens.Add(0.5f, [](float) {}).OnComplete([] { throw std::runtime_error("callback went wrong"); });
    tweens.Add(0.5f, [&](float) {
        ++badSetterCalls;
        throw std::runtime_error("setter went wrong");
    });
    // Added last, so both failing tweens come before it and an exception that escaped either would
    // keep it from finishing.
    Record(after, 0.5f);
    Frames(40);
    EXPECT_EQ(after.completeFrames.size(), 1u);
    EXPECT_EQ(badSetterCalls, 1) << "a tween whose setter throws is dropped";
    const std::string text = log.Text();
    EXPECT_NE(text.find("tween completion callback: callback went wrong"), std::string::npos) << text;
    EXPECT_NE(text.find("tween update: setter went wrong"), std::string::npos) << text;
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(TweenFixture, DestroyedTargetEndsItsTweensSilently) {
    GameObject& other = scene.CreateGameObject("Other");
    int completions = 0;
    // Bound to the transform while the next one is bound to the game object. Destroying the object
    // has to end both kinds.
    TweenHandle move =
        Tweens::Move(engine, transform, Vec3(10.0f, 0.0f, 0.0f), 1.0f).OnComplete([&] { ++completions; });
    TweenHandle fade = Tweens::Float(engine, go, 0.0f, 1.0f, 1.0f, [](float) {}).OnComplete([&] { ++completions; });
    TweenHandle unrelated = Tweens::Move(engine, other.GetTransform(), Vec3(1.0f), 1.0f);
    Frames(30);
    scene.Destroy(go);
    Frames(1); // the destroy lands at the end of this frame
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(fade.IsActive());
    EXPECT_TRUE(unrelated.IsActive());
    move.Kill(true); // the target is gone: there is nothing to complete
    Frames(60);
    EXPECT_EQ(completions, 0);
    // The unrelated tween had 91 steps for its 60 frames, so it has finished normally by now and
    // nothing is left behind.
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(TweenFixture, KillTweensOfStopsOnlyThatTarget) {
    GameObject& other = scene.CreateGameObject("Other");
    TweenHandle a = Tweens::Move(engine, transform, Vec3(1.0f), 1.0f);
    TweenHandle b = Tweens::Scale(engine, transform, 2.0f, 1.0f);
    TweenHandle c = Tweens::Move(engine, other.GetTransform(), Vec3(1.0f), 1.0f);
    Frames(10);
    // The return value is the number of tweens killed, here the move and the scale on this
    // transform.
    EXPECT_EQ(tweens.KillTweensOf(transform), 2);
    EXPECT_FALSE(a.IsActive());
    EXPECT_FALSE(b.IsActive());
    EXPECT_TRUE(c.IsActive());
    EXPECT_EQ(tweens.KillTweensOf(go), 0) << "bound to the transform, not its object";
    EXPECT_EQ(tweens.ActiveCount(), 1);
}

TEST_F(TweenFixture, SceneChangeDropsEveryTween) {
    int completions = 0;
    // This tween has no target, so it can't be dropped because its target went away; the scene
    // change itself must clear it.
    tweens.Add(1.0f, [](float) {}).OnComplete([&] { ++completions; });
    Tweens::Move(engine, transform, Vec3(1.0f), 1.0f);
    Frames(5);
    engine.LoadEmptyScene(1, "Next");
    EXPECT_EQ(tweens.ActiveCount(), 0);
    // Longer than the full duration, so a tween that had survived the change would have completed
    // by now.
    Frames(90);
    EXPECT_EQ(completions, 0);
}

TEST_F(TweenFixture, Loops) {
    struct Case {
        const char* name;
        int count;
        LoopType type;
        std::vector<float> expected; // quarter-second frames through a one-second tween
    };
    // A frame that lands on the end of a leg shows the start of the next one. Restart therefore
    // gives 0 on the fourth step, not 1, and reaches 1 only on the last leg. A yoyo turns round at
    // 1, so the two readings agree, and it ends at 0 after an even number of legs and at 1 after
    // an odd one.
    const Case cases[] = {
        {"restart twice", 2, LoopType::Restart, {0.25f, 0.5f, 0.75f, 0.0f, 0.25f, 0.5f, 0.75f, 1.0f}},
        {"yoyo there and back", 2, LoopType::Yoyo, {0.25f, 0.5f, 0.75f, 1.0f, 0.75f, 0.5f, 0.25f, 0.0f}},
        {"yoyo three legs",
         3,
         LoopType::Yoyo,
         {0.25f, 0.5f, 0.75f, 1.0f, 0.75f, 0.5f, 0.25f, 0.0f, 0.25f, 0.5f, 0.75f, 1.0f}},
        {"zero means once", 0, LoopType::Restart, {0.25f, 0.5f, 0.75f, 1.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const long long start = Now();
        Probe probe;
        Record(probe, 1.0f).SetLoops(c.count, c.type);
        Frames(static_cast<int>(c.expected.size()) + 4, 0.25f);
        // Whole vectors can be compared exactly because multiples of 0.25 have no rounding error
        // in binary.
        EXPECT_EQ(probe.values, c.expected);
        ASSERT_EQ(probe.completeFrames.size(), 1u);
        EXPECT_EQ(probe.completeFrames[0] - start, static_cast<long long>(c.expected.size()));
    }

    Probe endless;
    TweenHandle forever = Record(endless, 1.0f).SetLoops(-1, LoopType::Yoyo);
    Frames(406, 0.25f); // 101 legs and a half: half way back on the 102nd
    EXPECT_TRUE(forever.IsActive());
    EXPECT_TRUE(endless.completeFrames.empty());
    // 406 steps of 0.25 s make 101.5 legs. Even legs run backwards, so the 102nd is half way from
    // 1 to 0.
    EXPECT_EQ(endless.values.back(), 0.5f);
    forever.Kill(true);
    EXPECT_EQ(endless.values.back(), 0.0f) << "completing an endless yoyo stops at the end of the current leg";
    EXPECT_EQ(endless.completeFrames.size(), 1u);
}

// ---- Transform shorthand ---------------------------------------------------------------------------

TEST_F(TweenFixture, MoveScaleAndFloatLandExactlyOnTheirTargets) {
    GameObject& parent = scene.CreateGameObject("Parent");
    parent.GetTransform().SetPosition(Vec3(10.0f, 0.0f, 0.0f));
    parent.GetTransform().SetLocalScale(Vec3(2.0f));
    transform.SetParent(&parent.GetTransform(), false);

    // Decimals such as 0.3 and 5.1 have no exact binary form, so start + (end - start) can miss
    // them by a rounding error. The exact comparisons below demand the given end value itself.
    const Vec3 world(0.3f, -1.7f, 5.1f);
    Tweens::Move(engine, transform, world, 0.5f).SetEase(Ease::InOutQuint);
    GameObject& local = scene.CreateGameObject("Local", &parent.GetTransform());
    Tweens::LocalMove(engine, local.GetTransform(), Vec3(0.7f, 0.1f, -2.3f), 0.5f);
    Tweens::Scale(engine, local.GetTransform(), Vec3(0.1f, 3.3f, 1.0f), 0.5f);
    float alpha = 1.0f;
    Color tint;
    Tweens::Float(engine, go, 1.0f, 0.3f, 0.5f, [&](float a) { alpha = a; }).SetEase(Ease::Linear);
    Tweens::Color(engine, go, Color{1, 1, 1, 1}, Color{0.2f, 0.4f, 0.6f, 0.0f}, 0.5f, [&](const Color& c) {
        tint = c;
    }).SetEase(Ease::Linear);

    Frames(15);
    // Half way through 30 frames: 1 + (0.3 - 1) * 0.5 = 0.65.
    EXPECT_NEAR(alpha, 0.65f, 1e-5f);
    EXPECT_NEAR(tint.a, 0.5f, 1e-5f);
    Frames(15);
    // Compared with a tolerance, unlike the local values: the world position goes through the
    // parent's offset and scale, as in (0.3 - 10) / 2 = -4.85 and back, which may round.
    ExpectNear(transform.Position(), world);
    EXPECT_EQ(local.GetTransform().LocalPosition(), Vec3(0.7f, 0.1f, -2.3f));
    EXPECT_EQ(local.GetTransform().LocalScale(), Vec3(0.1f, 3.3f, 1.0f));
    EXPECT_EQ(alpha, 0.3f);
    EXPECT_EQ(tint, (Color{0.2f, 0.4f, 0.6f, 0.0f}));
}

TEST_F(TweenFixture, StartValueIsReadWhenTheDelayEnds) {
    const Vec3 a(4.0f, 0.0f, 0.0f);
    const Vec3 b(4.0f, 0.0f, 4.0f);
    Tweens::Move(engine, transform, a, 0.5f).SetEase(Ease::Linear);
    Tweens::Move(engine, transform, b, 0.5f).SetDelay(0.5f).SetEase(Ease::Linear);
    Frames(45);
    // The second move starts at step 30 from where the first one ended, so 15 steps later only z
    // is half way. A start read when the tween was created would still be the place before the
    // first move, and x would be wrong.
    ExpectNear(transform.Position(), Vec3(4.0f, 0.0f, 2.0f));
    Frames(15);
    EXPECT_EQ(transform.Position(), b);
}

TEST_F(TweenFixture, RotateTakesTheShortWayAndLookAtEndsFacingThePoint) {
    transform.SetEulerAngles(Vec3(0.0f, 10.0f, 0.0f));
    Tweens::Rotate(engine, transform, Vec3(0.0f, 350.0f, 0.0f), 1.0f).SetEase(Ease::Linear);
    Frames(30);
    const float yaw = transform.EulerAngles().y;
    // A yaw of 359.99 is as close to 0 as 0.01 is, so the distance is measured both ways round.
    EXPECT_NEAR(std::min(yaw, 360.0f - yaw), 0.0f, 0.01f) << "half way from 10 to 350 the short way is 0, not 180";
    Frames(30);
    // A quaternion and its negative are the same rotation, hence the absolute value of the dot
    // product.
    EXPECT_NEAR(std::abs(glm::dot(transform.Rotation(), math::FromEuler(Vec3(0.0f, 350.0f, 0.0f)))), 1.0f, 1e-5f);

    transform.SetPosition(Vec3(1.0f, 2.0f, 3.0f));
    const Vec3 point(-4.0f, 2.0f, 8.0f);
    Tweens::LookAt(engine, transform, point, 0.5f);
    Frames(30);
    ExpectNear(transform.Forward(), glm::normalize(point - transform.Position()));
}

TEST_F(TweenFixture, PunchSwingsAroundTheStartAndEndsOnIt) {
    struct Case {
        const char* name;
        bool scale;
        float elasticity;
    };
    const Case cases[] = {
        {"scale, springy", true, 1.0f},
        {"scale, stiff", true, 0.0f},
        {"position, springy", false, 1.0f},
        {"position, stiff", false, 0.0f},
    };
    const Vec3 punch(0.0f, 0.5f, 0.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Vec3 start(1.5f, 0.7f, -2.0f);
        c.scale ? transform.SetLocalScale(start) : transform.SetLocalPosition(start);
        // Reads whichever property this case punches, so the checks below serve both scale and
        // position.
        auto read = [&] { return c.scale ? transform.LocalScale() : transform.LocalPosition(); };
        c.scale ? Tweens::PunchScale(engine, transform, punch, 1.0f, 10, c.elasticity)
                : Tweens::PunchPosition(engine, transform, punch, 1.0f, 10, c.elasticity);
        float highest = 0.0f;
        float lowest = 0.0f;
        // Samples 59 of the 60 frames, leaving the last one to be checked for an exact return to
        // the start.
        for (int i = 0; i < 59; ++i) {
            Frames(1);
            const Vec3 offset = read() - start;
            // The punch vector has only a y part, so the other two axes must not move.
            EXPECT_NEAR(offset.x, 0.0f, 1e-6f);
            EXPECT_NEAR(offset.z, 0.0f, 1e-6f);
            highest = std::max(highest, offset.y);
            lowest = std::min(lowest, offset.y);
        }
        EXPECT_GT(highest, 0.3f);
        // With elasticity 0 the value swings out and back but never past the start to the other
        // side. With 1 it must swing clearly beyond it.
        if (c.elasticity == 0.0f) {
            EXPECT_GE(lowest, -1e-6f);
        } else {
            EXPECT_LT(lowest, -0.2f);
        }
        Frames(1);
        EXPECT_EQ(read(), start);
    }
}

// ---- Paths -----------------------------------------------------------------------------------------
TEST_F(TweenFixture, PathTweenVisitsEveryPointFacingAlongTheWay) {
    // Starting on the first point keeps the route equal to the plain path through Winding(), whose
    // length gives the stride below.
    transform.SetPosition(Winding().front());
    int completions = 0;
    Tweens::Path(engine, transform, Winding(), 10.0f, true).OnComplete([&] { ++completions; });
    std::vector<Vec3> trail{transform.Position()};
    for (int i = 0; i < 600; ++i) {
        Frames(1);
        const Vec3 step = transform.Position() - trail.back();
        if (i < 599) {
            EXPECT_GT(glm::dot(transform.Forward(), glm::normalize(step)), 0.95f) << "frame " << i;
        }
        trail.push_back(transform.Position());
    }
    const float stride = CatmullRomPath(Winding()).Length() / 600.0f;
    for (const Vec3& point : Winding()) {
        // Samples one stride apart leave a point on the curve at most about half a stride from the
        // nearest one. The extra 0.01 allows for rounding.
        EXPECT_LE(NearestApproach(trail, point), stride * 0.51f);
    }
    EXPECT_EQ(transform.Position(), Winding().back());
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenFixture, PathTweenGlidesOnFromWhereTheTransformIs) {
    transform.SetPosition(Vec3(-3.0f, 0.0f, 0.0f));
    Tweens::Path(engine, transform, Winding(), 1.0f);
    Frames(1);
    // The first point is 3 units away, so a tween that jumped to it at once would fail this limit.
    EXPECT_LT(glm::length(transform.Position() - Vec3(-3.0f, 0.0f, 0.0f)), 0.5f);
    Frames(59);
    EXPECT_EQ(transform.Position(), Winding().back());
    EXPECT_THROW(Tweens::Path(engine, transform, {}, 1.0f), std::invalid_argument);
}

// ---- From game code --------------------------------------------------------------------------------

class Opener : public Behaviour {
public:
    long long openedOnFrame = 0;
    // The callback writes through `this`. The tween is bound to the same object's transform, so
    // destroying the object ends it without calling back.
    void Start() override {
        Tweens::Move(GetEngine(), GetTransform(), Vec3(0.0f, 3.0f, 0.0f), 1.0f).OnComplete([this] {
            openedOnFrame = GetTime().FrameCount();
        });
    }
};

TEST_F(TweenFixture, BehaviourStartsATweenInStart) {
    auto& door = scene.CreateGameObject("Door").AddComponent<Opener>();
    Frames(70);
    // The fixture's engine is new, so its frame counter equals the steps taken here. Frame 60
    // means that Start ran in the first step, early enough for the tween to move in that same
    // step.
    EXPECT_EQ(door.openedOnFrame, 60);
    EXPECT_EQ(door.GetTransform().Position(), Vec3(0.0f, 3.0f, 0.0f));
}

// Builds its own engine instead of using the fixture, which would register the manager.
TEST(TweensWithoutManagerTest, SaysWhatIsMissing) {
    Engine engine;
    Scene& scene = engine.LoadEmptyScene();
    Transform& t = scene.CreateGameObject("Lonely").GetTransform();
    EXPECT_THROW(Tweens::Move(engine, t, Vec3(1.0f), 1.0f), std::logic_error);
}

} // namespace
} // namespace holdout
