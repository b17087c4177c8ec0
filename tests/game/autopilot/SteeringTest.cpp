#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/RandomService.h"
#include "game/autopilot/AutopilotSettings.h"
#include "game/autopilot/Battlefield.h"
#include "game/autopilot/Steering.h"

namespace holdout {
namespace {

// A fence ring of radius 16 round the origin with the gate on the -x side; `down` fences (by index,
// 15 degrees apart from +x) are broken.
Battlefield Ring(Vec3 hero, std::vector<int> down = {}) {
    Battlefield field;
    field.hasHero = true;
    field.hero = hero;
    field.home = Vec3(0.0f);
    for (int i = 0; i < 24; ++i) {
        const float a = glm::radians(15.0f * static_cast<float>(i));
        const bool standing = std::find(down.begin(), down.end(), i) == down.end();
        field.fences.push_back({Vec3(16.0f * std::cos(a), 0.0f, 16.0f * std::sin(a)), standing});
    }
    field.ringRadius = 16.0f;
    field.gate = Vec3(-16.0f, 0.0f, 0.0f);
    return field;
}

Vec2 Unit(Vec2 v) {
    return glm::normalize(v);
}

class SteeringTest : public ::testing::Test {
protected:
    AutopilotSettings settings;
    RandomService random{3};
    Steering steering{settings};
};

TEST_F(SteeringTest, RunsStraightAtAGoalOnTheSameSideOfTheFence) {
    const Battlefield field = Ring(Vec3(0, 0, -5));
    const Vec2 stick = steering.Toward(field, Vec3(4, 0, -5), nullptr, random, 0.0f);
    EXPECT_NEAR(stick.x, 1.0f, 1e-4f);
    EXPECT_NEAR(stick.y, 0.0f, 1e-4f);
    EXPECT_FALSE(steering.PassingGate());
}

TEST_F(SteeringTest, GoesOutThroughTheGateWhileTheFenceStandsAndStraightThroughABreach) {
    // A pickup beyond the east fence: with the line standing the way goes by the gate on the west.
    Battlefield field = Ring(Vec3(0, 0, 0));
    Vec2 stick = steering.Toward(field, Vec3(20, 0, 0), nullptr, random, 0.0f);
    EXPECT_TRUE(steering.PassingGate());
    EXPECT_LT(stick.x, -0.99f) << "toward the gate, away from the goal";

    // At the inner gate point it carries on through, to the outer one.
    field.hero = Vec3(-16.0f + settings.gateApproachDistance, 0, 0);
    stick = steering.Toward(field, Vec3(20, 0, 0), nullptr, random, 0.1f);
    EXPECT_LT(stick.x, -0.99f);
    field.hero = Vec3(-16.0f - settings.gateApproachDistance, 0, 0);
    stick = steering.Toward(field, Vec3(20, 0, 0), nullptr, random, 0.2f);
    EXPECT_FALSE(steering.PassingGate()) << "outside: the passage is over";
    EXPECT_GT(std::abs(stick.y), 0.5f) << "then round the fence line, not back through it";
    // Round the corner, the way to the goal is clear of the ring.
    field.hero = Vec3(14, 0, 14);
    field.hero *= 1.3f;
    stick = steering.Toward(field, Vec3(20, 0, 0), nullptr, random, 0.3f);
    EXPECT_GT(glm::dot(stick, Unit(Vec2(20.0f - field.hero.x, -field.hero.z))), 0.999f);

    // With the east fence down there is no detour.
    Steering fresh(settings);
    const Battlefield breached = Ring(Vec3(0, 0, 0), {0, 1, 23});
    stick = fresh.Toward(breached, Vec3(20, 0, 0), nullptr, random, 0.0f);
    EXPECT_FALSE(fresh.PassingGate());
    EXPECT_GT(stick.x, 0.99f);
}

TEST_F(SteeringTest, ComesHomeThroughTheGateToo) {
    const Battlefield field = Ring(Vec3(0, 0, 22));
    const Vec2 stick = steering.Toward(field, Vec3(0, 0, 0), nullptr, random, 0.0f);
    EXPECT_TRUE(steering.PassingGate());
    const Vec2 toOuterGate = Unit(Vec2(-16.0f - settings.gateApproachDistance, -22.0f));
    EXPECT_NEAR(glm::dot(stick, toOuterGate), 1.0f, 1e-3f);
}

TEST_F(SteeringTest, SidestepsWhenRunningGetsNowhere) {
    const Battlefield field = Ring(Vec3(0, 0, -5));
    const Vec3 goal(8, 0, -5);
    EXPECT_GT(steering.Toward(field, goal, nullptr, random, 0.0f).x, 0.99f);
    // The hero has not moved for longer than the stuck watch allows: the stick turns a quarter.
    const Vec2 stick = steering.Toward(field, goal, nullptr, random, settings.stuckSeconds + 0.1f);
    EXPECT_NEAR(std::abs(stick.y), 1.0f, 1e-4f);
    EXPECT_NEAR(stick.x, 0.0f, 1e-4f);
    // After the sidestep it heads for the goal again.
    const Vec2 after =
        steering.Toward(field, goal, nullptr, random, settings.stuckSeconds + settings.sidestepSeconds + 0.2f);
    EXPECT_GT(after.x, 0.99f);
}

} // namespace
} // namespace holdout
