/*
 * Checks that building and breaking a fence changes the routes of nav agents. The fence owns a
 * carving obstacle that starts disabled; calls to Construct and TakeDamage move its health across
 * the single threshold, and a few frames later the agents' remaining distance shows whether they
 * head straight on or round the end. Two of the tests then walk the whole way and record whether
 * the agent passed through the fence.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "framework/di/MonoDI.h"
#include "game/allies/ConstructableObject.h"
#include "tests/engine/nav/NavFixture.h"

namespace holdout {
namespace {

const Vec3 Start(-10.0f, 0.0f, 0.0f);
const Vec3 Goal(10.0f, 0.0f, 0.0f);

// A fence 12 units long standing across the walkers' way at x = 0, with one look from 10 % up.
class DefenceNavigationTest : public testing::NavFixture {
protected:
    // The fence gets no obstacle through a setter, so the tests rely on it using the one on its
    // own object. Its values are set while the object is inactive, before it wakes.
    DefenceNavigationTest() {
        scene.CreateGameObject("System").AddComponent<MonoDI>();
        GameObject& go = scene.CreateGameObject("Fence");
        go.SetActive(false);
        go.GetTransform().SetPosition(Vec3(0.0f, 1.0f, 0.0f));
        auto& obstacle = go.AddComponent<NavObstacle>();
        obstacle.SetSize(Vec3(1.0f, 2.0f, 12.0f));
        obstacle.SetCarve(true);
        obstacle.SetEnabled(false); // unbuilt, as placed
        GameObject& look = scene.CreateGameObject("Intact", &go.GetTransform());
        look.SetActive(false);
        fence = &go.AddComponent<ConstructableObject>();
        fence->SetMaxHealth(100.0f);
        fence->SetStages({StagePart{._stageObject = &look, ._healthProcent = 0.1f}});
        go.SetActive(true);
    }

    // Walks to the goal; false when it takes too long. `crossed` tells whether it went through the fence.
    bool WalkToGoal(NavAgent& agent, bool& crossed) {
        crossed = false;
        return RunUntil([&] { return Arrived(agent, Goal); }, 15.0f,
                        [&] {
                            // The box tested is the obstacle's footprint, 1 by 12 units around the
                            // origin. The flag stays set once the agent has been inside, wherever
                            // it ends up.
                            const Vec3 p = PositionOf(agent);
                            crossed = crossed || (std::abs(p.x) < 0.5f && std::abs(p.z) < 6.0f);
                        });
    }

    ConstructableObject* fence = nullptr;
};

TEST_F(DefenceNavigationTest, WalkersGoStraightThroughAnUnbuiltFence) {
    NavAgent& agent = Agent(Start);
    ASSERT_TRUE(agent.SetDestination(Goal));
    Frames(2);
    EXPECT_NEAR(agent.RemainingDistance(), glm::distance(PositionOf(agent), Goal), 0.3f);
    bool crossed = false;
    EXPECT_TRUE(WalkToGoal(agent, crossed));
    EXPECT_TRUE(crossed);
}

TEST_F(DefenceNavigationTest, BuildingTheFenceSendsWalkersRoundIt) {
    // Ten points of 100 reach the threshold of 0.1 exactly, the least that closes the way.
    for (int i = 0; i < 10; ++i) {
        fence->Construct();
    }
    ASSERT_TRUE(fence->Constructed());
    NavAgent& agent = Agent(Start);
    ASSERT_TRUE(agent.SetDestination(Goal));
    Frames(2);
    EXPECT_EQ(world.CarvedObstacles(), 1);
    // The straight way is 20 units. Round a corner at z = 6 it is about 11.2 + 1 + 11.2 = 23.4, so
    // 22 separates the two and allows for the steps already walked.
    EXPECT_GT(agent.RemainingDistance(), 22.0f);
    bool crossed = false;
    EXPECT_TRUE(WalkToGoal(agent, crossed));
    EXPECT_FALSE(crossed) << "it went through the built fence";
}

TEST_F(DefenceNavigationTest, BreakingTheFenceOpensTheWayAgain) {
    for (int i = 0; i < 100; ++i) {
        fence->Construct();
    }
    NavAgent& agent = Agent(Start);
    ASSERT_TRUE(agent.SetDestination(Goal));
    // The agent is already on its detour when the fence breaks, so its route has to change without
    // a new SetDestination.
    Run(0.5f);
    ASSERT_GT(agent.RemainingDistance(), glm::distance(PositionOf(agent), Goal) + 2.0f) << "heading round";

    fence->TakeDamage(95.0f); // 5 %: below its only look, so the gap is open though health is left
    EXPECT_FALSE(fence->Constructed());
    Frames(2);
    EXPECT_EQ(world.CarvedObstacles(), 0);
    EXPECT_NEAR(agent.RemainingDistance(), glm::distance(PositionOf(agent), Goal), 0.3f);
}

} // namespace
} // namespace holdout
