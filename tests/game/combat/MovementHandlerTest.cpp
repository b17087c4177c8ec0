/*
 * Drives the hero's movement through the joystick and the signal bus and reads back the body's
 * velocity, the facing and the position. Two parameterised suites cover the mapping from stick to
 * velocity and the speed cap; the plain tests cover the ways to stop, which are releasing the
 * stick, a pause and the end of the stage. Signals act as soon as they are fired, but their effect
 * on the body is read only after at least one more frame.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Transform.h"
#include "game/base/signals/CombatSignals.h"
#include "game/base/signals/FlowSignals.h"
#include "game/base/signals/OwnedSignals.h"
#include "tests/game/combat/HeroTestSupport.h"

namespace holdout::herotest {
namespace {

// At 0.02 seconds per step this speed comes to 4 units per second, and it lies below the cap of
// 220 that the cap cases expect.
constexpr float Speed = 200.0f;
// Units per second: the move speed is per physics step.
constexpr float GroundSpeed = Speed * 0.02f;

class MovementHandlerTest : public HeroFixture {};

struct StickCase {
    const char* name;
    Vec2 axes;
    Vec3 direction; // of the velocity; zero for none
};

// Uses WithParamInterface rather than TestWithParam, because HeroFixture already derives from Test
// and a second Test base would be ambiguous.
class MovementStickTest : public HeroFixture, public ::testing::WithParamInterface<StickCase> {};

TEST_P(MovementStickTest, EachAxisHasItsOwnDeadZoneAndTheRestIsNormalised) {
    const StickCase& c = GetParam();
    HeroParts hero = BuildHero({.moveSpeed = Speed});
    // Taken before the stick moves, since a stick inside the dead zone must leave the facing as it
    // was.
    const Vec3 facing = hero.object->GetTransform().Forward();
    Stick(c.axes);
    Frames(5);
    const Vec3 velocity = hero.body->Velocity();
    EXPECT_NEAR(velocity.x, c.direction.x * GroundSpeed, 1e-4f);
    EXPECT_FLOAT_EQ(velocity.y, 0.0f);
    EXPECT_NEAR(velocity.z, c.direction.z * GroundSpeed, 1e-4f);
    const Vec3 expectedFacing = c.direction == Vec3(0.0f) ? facing : c.direction;
    const Vec3 forward = hero.object->GetTransform().Forward();
    EXPECT_NEAR(forward.x, expectedFacing.x, 1e-4f);
    EXPECT_NEAR(forward.z, expectedFacing.z, 1e-4f);
    if (c.direction.x == 0.0f) {
        EXPECT_FLOAT_EQ(hero.object->GetTransform().Position().x, 0.0f) << "straight, no drift sideways";
    }
}

const float Diagonal = 0.70710678f;

// Stick y maps to world z. For slightlyBack, x = -0.09 is dropped and z = -0.2 is normalised to
// -1, so a light push still gives the full -4 units per second. For diagonal, both axes survive
// and each gets about -2.83.
INSTANTIATE_TEST_SUITE_P(Cases, MovementStickTest,
                         ::testing::Values(StickCase{"mostlyForward", {0.05f, 0.9f}, {0.0f, 0.0f, 1.0f}},
                                           StickCase{"mostlyRight", {0.9f, 0.05f}, {1.0f, 0.0f, 0.0f}},
                                           StickCase{"slightlyBack", {-0.09f, -0.2f}, {0.0f, 0.0f, -1.0f}},
                                           StickCase{"diagonal", {-0.3f, -0.3f}, {-Diagonal, 0.0f, -Diagonal}},
                                           StickCase{"bothInsideTheDeadZone", {0.09f, -0.09f}, {0.0f, 0.0f, 0.0f}}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(MovementHandlerTest, StandingStopsTheHero) {
    HeroParts hero = BuildHero({.moveSpeed = Speed});
    Stick({0.0f, 1.0f});
    Frames(3);
    // Proves the hero was moving, as otherwise the zero velocity below would show nothing.
    ASSERT_GT(hero.body->Velocity().z, 0.0f);
    Stick({0.0f, 0.0f}, false);
    Frames(1);
    EXPECT_EQ(hero.body->Velocity(), Vec3(0.0f));
}

struct CapCase {
    const char* name;
    float start;
    int clothes;
    float upgrade;
    float expected;
};

class MovementCapTest : public HeroFixture, public ::testing::WithParamInterface<CapCase> {};

TEST_P(MovementCapTest, SpeedBonusesNeverTakeTheSpeedPastTheCap) {
    const CapCase& c = GetParam();
    HeroParts hero = BuildHero({.moveSpeed = c.start});
    Bus().Fire(UpgradePlayerStatsByClothes{.MoveSpeed = c.clothes});
    // The signal carries a pointer to this local, so it has to outlive the Fire call.
    const UpgradeConfig config{.MovingSpeed = c.upgrade};
    Bus().Fire(UpgradePlayerStats{.upgradConfig = &config});
    EXPECT_FLOAT_EQ(hero.movement->MoveSpeed(), c.expected);
}

// The clothes bonus is added first, then the upgrade: 150 + 20 + 10.5 = 180.5 stays as it is,
// while 215 + 30 = 245 is cut to 220.
INSTANTIATE_TEST_SUITE_P(Cases, MovementCapTest,
                         ::testing::Values(CapCase{"belowTheCap", 150.0f, 20, 10.5f, 180.5f},
                                           CapCase{"exactlyTheCap", 200.0f, 10, 10.0f, 220.0f},
                                           CapCase{"clothesPastTheCap", 215.0f, 30, 0.0f, 220.0f},
                                           CapCase{"upgradePastTheCap", 219.0f, 0, 5.0f, 220.0f},
                                           CapCase{"atTheCapAlready", 220.0f, 1, 1.0f, 220.0f}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(MovementHandlerTest, APauseHoldsTheHeroStillUntilItIsLifted) {
    HeroParts hero = BuildHero({.moveSpeed = Speed});
    Stick({0.0f, 1.0f});
    Frames(3);
    Bus().Fire(Pause{.value = true});
    // One frame lets the pause reach the body before the resting position is noted.
    Frames(1);
    const Vec3 where = hero.object->GetTransform().Position();
    Frames(10);
    EXPECT_EQ(hero.body->Velocity(), Vec3(0.0f));
    EXPECT_EQ(hero.object->GetTransform().Position(), where);

    Bus().Fire(Pause{.value = false});
    // The stick was never released, so the hero sets off again without new input.
    Frames(2);
    EXPECT_NEAR(hero.body->Velocity().z, GroundSpeed, 1e-4f);
}

TEST_F(MovementHandlerTest, TheEndOfTheStageStopsTheHeroForGood) {
    for (bool win : {true, false}) {
        SCOPED_TRACE(win ? "won" : "lost");
        HeroParts hero = BuildHero({.moveSpeed = Speed});
        Stick({1.0f, 0.0f});
        Frames(3);
        ASSERT_GT(hero.body->Velocity().x, 0.0f);
        Bus().Fire(records::FinishLevelHandler::FinishSignal{.IsWin = win});
        Frames(1);
        const Vec3 where = hero.object->GetTransform().Position();
        Frames(10); // the stick is still held
        // Calls the handler directly, so the stop is shown to hold in Move as well and not just
        // for stick input.
        hero.movement->Move(Vec3(0.0f, 0.0f, 1.0f), true);
        Frames(1);
        EXPECT_EQ(hero.body->Velocity(), Vec3(0.0f));
        EXPECT_EQ(hero.object->GetTransform().Position(), where);
        // Both passes share one scene, so the stick is released and the old hero removed before
        // the next is built. The next one must move again, which shows that the stop belongs to
        // the hero that received the signal.
        Stick({0.0f, 0.0f}, false);
        scene->Destroy(*hero.object);
        Frames(1);
    }
}

} // namespace
} // namespace holdout::herotest
