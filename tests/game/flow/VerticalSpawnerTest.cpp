/*
 * Checks how climbers are sent up a wall: the climb itself, how pausing holds it, the timed loop
 * that sends them, and the refusal of a reversed interval. The fixture builds a small stage from
 * JSON in memory and starts it. A test then either sends one climber by hand and follows its
 * position, or fires the start signal and counts enemies as time passes. The stage moves on only
 * when a test runs frames or seconds, so expected positions and counts follow from the climb time
 * and the interval.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/physics/RigidBody.h"
#include "game/base/signals/FlowSignals.h"
#include "game/base/signals/OwnedSignals.h"
#include "game/enemies/Enemy.h"
#include "game/flow/VerticalSpawner.h"
#include "tests/game/flow/StageFlowSupport.h"

namespace holdout::stagetest {
namespace {

// The spawner sits 4 units under the ground, facing -x; the climbers step off towards x = 9.
const Vec3 SpawnerPos(3.0f, -4.0f, 0.0f);
const Vec3 Wall(3.0f, VerticalSpawner::GroundHeight, 0.0f);
const Vec3 OffTheWall = Wall + Vec3(VerticalSpawner::StepOffDistance, 0.0f, 0.0f);

// The text continues the stage's object list after the system object, hence the leading comma.
// `t1` and `t2` bound the wait between climbers, and `_target` refers to the "target" id declared
// just above it.
std::string Stage(float t1, float t2) {
    return SystemObject() + R"(,
        {"name": "House", "position": [1, 0, 2], "components": [{"type": "House", "fields": {"_health": 100}}]},
        {"id": "target", "name": "Target", "position": [9, 0, 0]},
        {"name": "Climbers", "position": [3, -4, 0], "rotation": [0, -90, 0], "components": [
            {"type": "VerticalSpawner", "fields": {"_target": "target", "_zombie": "Climber", "t1": )" +
           std::to_string(t1) + R"(, "t2": )" + std::to_string(t2) + "}}]}";
}

float Distance(Vec3 a, Vec3 b) {
    return glm::length(a - b);
}

class VerticalSpawnerTest : public ::testing::Test {
protected:
    // Equal bounds fix the wait at 2 seconds, so climbers can be counted by the clock. The
    // template's name must match `_zombie` in the stage, and its body is needed for the gravity
    // checks.
    VerticalSpawnerTest()
        : _content(Stage(2.0f, 2.0f), {EnemyTemplate("Climber", "ClimbZombie", true)}), _stage(_content) {
        _stage.Start();
    }

    VerticalSpawner& Spawner() { return _stage.Get<VerticalSpawner>("Climbers"); }
    // Counts every enemy in the scene, which works because the spawner is the stage's only source
    // of them.
    int Climbers() { return static_cast<int>(_stage.Enemies().size()); }
    // Where a climb that began at the spawner has got to, as a share of the way up.
    static float Progress(const Enemy& climber) {
        // Gives 0 at the spawner's height of -4 and 1 at the top of the wall.
        return (climber.GetTransform().Position().y - SpawnerPos.y) / (Wall.y - SpawnerPos.y);
    }

    StageContent _content;
    RunningStage _stage;
};

TEST_F(VerticalSpawnerTest, AClimberRisesAtTheWallThenStepsOffAndComesAlive) {
    // Sending by hand needs no start signal, so the timed loop stays out of this test.
    Enemy* climber = Spawner().SendClimber();
    ASSERT_NE(climber, nullptr);
    const RigidBody* body = climber->GetGameObject().GetComponent<RigidBody>();
    ASSERT_NE(body, nullptr);
    EXPECT_LT(Distance(climber->GetTransform().Position(), SpawnerPos), 1e-4f);
    EXPECT_FALSE(body->UseGravity());
    EXPECT_LT(Distance(climber->GetTransform().Forward(), _stage.Launch().Object("Climbers").GetTransform().Forward()),
              1e-4f)
        << "it faces the way the spawner faces";

    _stage.Seconds(VerticalSpawner::ClimbSeconds / 2.0f);
    EXPECT_NEAR(Progress(*climber), 0.5f, 0.05f) << "a steady climb";
    // Died() is also true for an enemy not yet woken, so here it means "still climbing", not
    // "killed".
    EXPECT_TRUE(climber->Died());

    // The extra tenth of a second is a margin past the exact end of the climb.
    _stage.Seconds(VerticalSpawner::ClimbSeconds / 2.0f + 0.1f);
    EXPECT_LT(Distance(climber->GetTransform().Position(), OffTheWall), 0.05f);
    EXPECT_TRUE(body->UseGravity());
    EXPECT_EQ(climber->HousePosition(), Vec3(1.0f, 0.0f, 2.0f));
    EXPECT_FALSE(climber->Died()) << "woken once it is up";
    EXPECT_TRUE(Spawner().ClimbTweens().empty());
}

TEST_F(VerticalSpawnerTest, AClimberSentWhilePausedWaitsWithItsClimbPaused) {
    _stage.Fire(Pause{.value = true});
    Enemy* climber = Spawner().SendClimber();
    ASSERT_NE(climber, nullptr);
    ASSERT_EQ(Spawner().ClimbTweens().size(), 1u);
    EXPECT_FALSE(Spawner().ClimbTweens()[0].IsPlaying());
    // Longer than a whole climb, so a climb that ignored the pause would be plainly visible.
    _stage.Seconds(VerticalSpawner::ClimbSeconds + 2.0f);
    EXPECT_LT(Distance(climber->GetTransform().Position(), SpawnerPos), 1e-4f);

    _stage.Fire(Pause{.value = false});
    _stage.Seconds(VerticalSpawner::ClimbSeconds / 2.0f);
    EXPECT_NEAR(Progress(*climber), 0.5f, 0.05f);
    _stage.Seconds(VerticalSpawner::ClimbSeconds / 2.0f + 0.1f);
    EXPECT_LT(Distance(climber->GetTransform().Position(), OffTheWall), 0.05f);
}

TEST_F(VerticalSpawnerTest, TwoPausesInARowHoldTheClimbUntilTheNextUnpause) {
    Enemy* climber = Spawner().SendClimber();
    ASSERT_NE(climber, nullptr);
    _stage.Seconds(1.0f);
    _stage.Fire(Pause{.value = true});
    // Pauses are not counted: the single unpause below ends both.
    _stage.Fire(Pause{.value = true});
    const float held = Progress(*climber);
    _stage.Seconds(3.0f);
    EXPECT_FLOAT_EQ(Progress(*climber), held);

    _stage.Fire(Pause{.value = false});
    // One second of the climb was done before the pause, so only the rest remains, plus the
    // margin.
    _stage.Seconds(VerticalSpawner::ClimbSeconds - 1.0f + 0.1f);
    EXPECT_LT(Distance(climber->GetTransform().Position(), OffTheWall), 0.05f);
}

TEST_F(VerticalSpawnerTest, ClimbersComeFromTheTapUntilTheFinishAndNotWhilePaused) {
    _stage.Seconds(5.0f);
    EXPECT_EQ(Climbers(), 0) << "nothing before the stage starts";

    _stage.Fire(records::StartMenu::OnStartLevel{});
    _stage.Fire(records::StartMenu::OnStartLevel{});
    // With waits of 2 seconds the first climber is due at 2 and the second at 4. A second loop
    // would already show two climbers here.
    _stage.Seconds(2.1f);
    EXPECT_EQ(Climbers(), 1) << "one loop, however often the start is announced";
    _stage.Seconds(2.0f);
    EXPECT_EQ(Climbers(), 2);

    _stage.Fire(Pause{.value = true});
    // The third climber falls due at about 6 seconds, inside this pause, which runs from 4.1 to
    // 8.1.
    _stage.Seconds(4.0f);
    EXPECT_EQ(Climbers(), 2);
    _stage.Fire(Pause{.value = false});
    _stage.Seconds(0.3f);
    EXPECT_EQ(Climbers(), 3) << "the one held back by the pause comes as soon as it ends";

    _stage.Fire(records::FinishLevelHandler::FinishSignal{.IsWin = true});
    // Time enough for three more waits, none of which may bring a climber.
    _stage.Seconds(6.0f);
    EXPECT_EQ(Climbers(), 3);
}

TEST_F(VerticalSpawnerTest, TheQKeyShortensTheWaitBetweenClimbers) {
    // Press and release are fed in separate frames, as a real key tap would be.
    _stage.Launch().input.Add([](Input& input) { input.KeyDown(Key::Q); });
    _stage.Frames(1);
    _stage.Launch().input.Add([](Input& input) { input.KeyUp(Key::Q); });
    _stage.Frames(1);
    EXPECT_FLOAT_EQ(Spawner().T1(), VerticalSpawner::ShortcutT1);
    EXPECT_FLOAT_EQ(Spawner().T2(), VerticalSpawner::ShortcutT2);
}

TEST(VerticalSpawnerContent, RefusesAnIntervalThatEndsBeforeItStarts) {
    // The wait would run from 3 down to 1. The content check reports it, and StageContent turns
    // that into an exception while being built, so no stage has to run.
    EXPECT_THROW(StageContent(Stage(3.0f, 1.0f), {EnemyTemplate("Climber", "ClimbZombie", true)}), std::runtime_error);
}

} // namespace
} // namespace holdout::stagetest
