/*
 * Checks that CoroutineHelper runs routines for code that is not a behaviour, that they stop by
 * handle or with the helper's object, and which helper Instance returns. The routine used here
 * counts frames, so a counter that stands still proves that it has ended.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/routine/Wait.h"
#include "framework/waits/CoroutineHelper.h"

namespace holdout {
namespace {

// A plain object's routine: it counts frames into a counter it does not own.
Routine CountFrames(int& frames) {
    // Never finishes by itself, so a test must stop it from outside. The counter is held by
    // reference and has to outlive the routine.
    for (;;) {
        co_await Wait::NextFrame();
        ++frames;
    }
}

class CoroutineHelperTest : public ::testing::Test {
protected:
    Engine engine;
    Scene& scene = engine.LoadEmptyScene();
    GameObject& holder = scene.CreateGameObject("CoroutineHelper");
    CoroutineHelper& helper = holder.AddComponent<CoroutineHelper>();
};

TEST_F(CoroutineHelperTest, RunsARoutineUntilItsHandleIsStopped) {
    int frames = 0;
    const RoutineHandle handle = helper.StartRoutine(CountFrames(frames));
    engine.Step(0.1f);
    engine.Step(0.1f);
    // An empty handle must leave the running routine alone, which the later stop by its real
    // handle relies on.
    helper.StopRoutine(RoutineHandle{}); // ignored
    EXPECT_EQ(frames, 2);
    helper.StopRoutine(handle);
    engine.Step(0.1f);
    EXPECT_EQ(frames, 2);
}

TEST_F(CoroutineHelperTest, RoutinesEndWithTheHelpersObject) {
    int frames = 0;
    helper.StartRoutine(CountFrames(frames));
    scene.Destroy(holder);
    engine.Step(0.1f);
    // Sampled after the step in which the destruction lands, because the routine may still run
    // during that frame.
    const int atDestroy = frames;
    engine.Step(0.1f);
    EXPECT_EQ(frames, atDestroy);
}

TEST_F(CoroutineHelperTest, InstanceIsTheLastThatWoke) {
    EXPECT_EQ(CoroutineHelper::Instance(scene), &helper);
    GameObject& second = scene.CreateGameObject("CoroutineHelper (1)");
    auto& later = second.AddComponent<CoroutineHelper>();
    EXPECT_EQ(CoroutineHelper::Instance(scene), &later);
    scene.Destroy(second);
    engine.Step(0.1f);
    EXPECT_EQ(CoroutineHelper::Instance(scene), &helper);
}

} // namespace
} // namespace holdout
