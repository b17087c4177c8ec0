/*
 * Walks agents over a flat field in simulated time and checks where they end up, how fast they go
 * and what they report. The tests set the scene through the fixture, give an order with
 * SetDestination, step the engine and then read position, speed and remaining distance. An order
 * is accepted or refused at once, but the way is searched for and walked while the engine steps,
 * so checks on a route let a frame or two pass first. Stops, switches, pushes and warps are judged
 * by what survives them, above all the destination.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "tests/engine/nav/NavFixture.h"

namespace holdout {
namespace {

using NavAgentTest = testing::NavFixture;

const Vec3 Start(-10.0f, 0.0f, 0.0f);
const Vec3 Goal(10.0f, 0.0f, 0.0f);

// ---- Paths -----------------------------------------------------------------------------------------

TEST_F(NavAgentTest, WalksRoundABoxOnALongerPathAndArrives) {
    // The box covers x -1..1 and z -6..6, right across the straight line from Start to Goal. With
    // the walker's radius of 0.4 the tightest turn is at z = 6.4, which makes the way about 23.7 m
    // against 20 m straight.
    Box(Vec3(0.0f, 1.0f, 0.0f), Vec3(2.0f, 2.0f, 12.0f), false);
    NavAgent& agent = Agent(Start);
    ASSERT_TRUE(agent.SetDestination(Goal));
    // Until the path has been found the agent reports the straight-line distance, so reading it
    // without these frames could give 20 and miss the lower bound.
    Frames(2);
    // Round the end of the box: a little under 2 x sqrt(10^2 + 6.4^2).
    EXPECT_GT(agent.RemainingDistance(), 22.5f);
    EXPECT_LT(agent.RemainingDistance(), 25.0f);

    float widest = 0.0f;
    bool enteredBox = false;
    const bool arrived = RunUntil([&] { return Arrived(agent, Goal); }, 15.0f,
                                  [&] {
                                      const Vec3 p = PositionOf(agent);
                                      widest = std::max(widest, std::abs(p.z));
                                      // The flag latches, so one frame inside the footprint fails
                                      // the test even if the agent comes out again. The bounds are
                                      // the box itself, without the walker's radius.
                                      enteredBox = enteredBox || (std::abs(p.x) < 1.0f && std::abs(p.z) < 6.0f);
                                  });
    EXPECT_TRUE(arrived) << "stopped at " << PositionOf(agent).x << ", " << PositionOf(agent).z;
    EXPECT_GT(widest, 6.0f);
    EXPECT_FALSE(enteredBox);
    EXPECT_LT(agent.RemainingDistance(), 0.2f);
}

TEST_F(NavAgentTest, RemainingDistanceIsInfiniteWithoutADestinationAndShrinksOnTheWay) {
    NavAgent& agent = Agent(Start);
    Frames(1);
    EXPECT_TRUE(std::isinf(agent.RemainingDistance()));
    EXPECT_FALSE(agent.HasPath());
    // With no order the reported destination is infinitely far away, so a caller that only
    // compares distances cannot mistake the agent for one that has arrived.
    EXPECT_TRUE(std::isinf(glm::distance(PositionOf(agent), agent.Destination())));

    ASSERT_TRUE(agent.SetDestination(Goal));
    EXPECT_TRUE(agent.HasPath());
    EXPECT_NEAR(agent.RemainingDistance(), 20.0f, 0.1f) << "the straight line while the path is searched for";
    std::vector<float> samples;
    for (int i = 0; i < 10; ++i) {
        // Ten half-second samples cover five seconds. The walk takes about six (20 m at 3.5 m/s
        // plus the start), so the agent is still moving at the last one and each sample must be
        // smaller than the one before.
        Run(0.5f);
        samples.push_back(agent.RemainingDistance());
        EXPECT_NEAR(samples.back(), glm::distance(PositionOf(agent), Goal), 0.01f) << "nothing in the way";
    }
    for (size_t i = 1; i < samples.size(); ++i) {
        EXPECT_LT(samples[i], samples[i - 1]) << "sample " << i;
    }
    // One second at 3.5 m/s, less what getting up to speed at 8 m/s2 costs.
    EXPECT_NEAR(samples[1], 20.0f - 3.5f + 3.5f * 3.5f / (2.0f * 8.0f), 0.1f);

    agent.ResetPath();
    EXPECT_TRUE(std::isinf(agent.RemainingDistance()));
    EXPECT_FALSE(agent.HasPath());
    Run(1.0f);
    EXPECT_NEAR(agent.Speed(), 0.0f, 1e-3f) << "a reset agent brakes and stands";
}

TEST_F(NavAgentTest, KeepsToItsMaximumSpeedAndFacesWhereItGoes) {
    NavAgent& agent = Agent(Start, 2.0f);
    ASSERT_TRUE(agent.SetDestination(Goal));
    float fastest = 0.0f;
    float facing = 0.0f;
    const bool arrived = RunUntil([&] { return Arrived(agent, Goal); }, 20.0f,
                                  [&] {
                                      fastest = std::max(fastest, agent.Speed());
                                      // Frame 180 is three seconds in at 1/60 s a frame, well
                                      // before the end of a walk of about ten seconds. If that
                                      // frame never came, facing would stay 0 and fail the check
                                      // below.
                                      if (engine.GetTime().FrameCount() == 180) {
                                          facing = glm::dot(agent.GetTransform().Forward(), Vec3(1.0f, 0.0f, 0.0f));
                                      }
                                  });
    EXPECT_TRUE(arrived);
    EXPECT_LE(fastest, 2.0f + 1e-3f);
    EXPECT_GT(fastest, 1.9f);
    // 20 m at 2 m/s takes 10 s. Arrived accepts 0.15 m short of the goal, which saves 0.075 s, and
    // the 0.1 s of slack covers that.
    EXPECT_GE(engine.GetTime().TimeSinceStart(), 20.0 / 2.0 - 0.1);
    EXPECT_GT(facing, 0.999f) << "three seconds in, it faces along its way";
}

TEST_F(NavAgentTest, LeavesRotationAloneWhenToldTo) {
    NavAgent& agent = Agent(Start);
    agent.SetUpdateRotation(false);
    ASSERT_TRUE(agent.SetDestination(Goal));
    Run(1.0f);
    EXPECT_GT(agent.Speed(), 3.0f);
    // The walker starts out facing +Z and its way leads along +X, so turning into the walk would
    // bring this product down towards 0.
    EXPECT_GT(glm::dot(agent.GetTransform().Forward(), Vec3(0.0f, 0.0f, 1.0f)), 0.999f);
}

TEST_F(NavAgentTest, StandsOnTheGroundAtItsBaseOffset) {
    // The starting height differs from both the ground and the offset, so 0.5 can only come from
    // the agent being placed at its offset while it walks.
    NavAgent& agent = Agent(Vec3(-10.0f, 0.8f, 0.0f));
    agent.SetBaseOffset(0.5f);
    ASSERT_TRUE(agent.SetDestination(Goal));
    Run(1.0f);
    EXPECT_NEAR(PositionOf(agent).y, 0.5f, 1e-3f);
}

TEST_F(NavAgentTest, BrakesAtItsStoppingDistance) {
    NavAgent& agent = Agent(Start);
    agent.SetStoppingDistance(2.0f);
    ASSERT_TRUE(agent.SetDestination(Goal));
    // The 18 m to the stopping circle take a little over five seconds, so ten leave ample time to
    // brake and stand.
    Run(10.0f);
    EXPECT_NEAR(agent.Speed(), 0.0f, 1e-3f);
    EXPECT_LE(agent.RemainingDistance(), 2.0f);
    EXPECT_GT(agent.RemainingDistance(), 0.8f) << "it stops short instead of walking on to the point";
    // Standing within the stopping distance does not end the order; the path stays until it is
    // reset or replaced.
    EXPECT_TRUE(agent.HasPath());
}

// ---- The can-move switch and the enable switch -------------------------------------------------------

TEST_F(NavAgentTest, StoppedAgentHaltsKeepsItsPathAndResumes) {
    NavAgent& agent = Agent(Start);
    ASSERT_TRUE(agent.SetDestination(Goal));
    Run(1.0f);
    agent.SetIsStopped(true);
    EXPECT_TRUE(agent.IsStopped());
    // The comparison is exact and no frame has run since the stop, so SetIsStopped itself must
    // zero the speed. ResetPath differs: that agent brakes over the following frames.
    EXPECT_EQ(agent.Speed(), 0.0f) << "halts at once, not after braking";
    // The reference position is read after one more frame, so the second that follows measures
    // standing still and nothing else.
    Frames(1);
    const Vec3 stoppedAt = PositionOf(agent);
    const float remaining = agent.RemainingDistance();
    Run(1.0f);
    EXPECT_LT(glm::distance(PositionOf(agent), stoppedAt), 1e-3f);
    EXPECT_EQ(agent.Speed(), 0.0f);
    EXPECT_TRUE(agent.HasPath());
    EXPECT_NEAR(agent.RemainingDistance(), remaining, 1e-3f);

    agent.SetIsStopped(false);
    Run(0.5f);
    EXPECT_GT(agent.Speed(), 1.0f);
    EXPECT_TRUE(RunUntil([&] { return Arrived(agent, Goal); }, 10.0f));
}

// One way to switch an agent off and on again. Plain function pointers are enough because the
// lambdas used below capture nothing.
struct SwitchCase {
    const char* name;
    void (*off)(NavAgent&);
    void (*on)(NavAgent&);
};

class NavAgentSwitchTest : public testing::NavFixture, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(NavAgentSwitchTest, SwitchedOffAgentLeavesTheCrowdAndWalksOnWhenBack) {
    NavAgent& agent = Agent(Start);
    // A bystander that is never switched. It makes the crowd count fall from 2 to 1 instead of to
    // 0, and shows at the end that the other agent's coming and going left it on the mesh.
    NavAgent& other = Agent(Vec3(0.0f, 0.0f, 10.0f));
    ASSERT_TRUE(agent.SetDestination(Goal));
    Run(1.0f);
    ASSERT_EQ(world.AgentsInCrowd(), 2);

    GetParam().off(agent);
    EXPECT_EQ(world.AgentsInCrowd(), 1);
    EXPECT_FALSE(agent.IsOnNavMesh());
    const Vec3 offAt = PositionOf(agent);
    Run(1.0f);
    // Compared exactly: once the agent is out of the crowd nothing may write its position, not
    // even a rounding correction.
    EXPECT_EQ(PositionOf(agent), offAt);
    EXPECT_EQ(agent.Speed(), 0.0f);
    EXPECT_TRUE(agent.HasPath()) << "the destination is kept";
    EXPECT_NEAR(agent.RemainingDistance(), glm::distance(offAt, Goal), 0.05f);
    // The refused order must not replace the kept one either, since the agent has to arrive at
    // Goal after it is switched on.
    EXPECT_FALSE(agent.SetDestination(Vec3(0.0f))) << "a switched-off agent takes no orders";

    GetParam().on(agent);
    EXPECT_EQ(world.AgentsInCrowd(), 2);
    EXPECT_TRUE(RunUntil([&] { return Arrived(agent, Goal); }, 10.0f));
    EXPECT_TRUE(other.IsOnNavMesh());
}

// The same test runs for the component's own switch and for its object's. The last argument turns
// each case's name into part of the test name, so names must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Switches, NavAgentSwitchTest,
                         ::testing::Values(SwitchCase{"Component", [](NavAgent& a) { a.SetEnabled(false); },
                                                      [](NavAgent& a) { a.SetEnabled(true); }},
                                           SwitchCase{"Object", [](NavAgent& a) { a.GetGameObject().SetActive(false); },
                                                      [](NavAgent& a) { a.GetGameObject().SetActive(true); }}),
                         [](const ::testing::TestParamInfo<SwitchCase>& p) { return p.param.name; });

TEST_F(NavAgentTest, DestroyedAgentLeavesTheCrowd) {
    NavAgent& agent = Agent(Start);
    Frames(1);
    ASSERT_EQ(world.AgentsInCrowd(), 1);
    scene.Destroy(agent.GetGameObject());
    Frames(1);
    EXPECT_EQ(world.AgentsInCrowd(), 0);
}

// ---- Destinations off the mesh ----------------------------------------------------------------------

// A point off the mesh is moved onto it when the mesh is within the snap distance (8 by default), so a
// zombie sent to the middle of a house walks to its wall; farther away the order is refused.
TEST_F(NavAgentTest, DestinationInsideABlockIsMovedToItsEdge) {
    // The block covers x 2..8 and z -3..3. The point asked for is its middle, 3 m from each face
    // and so within the snap distance; the edge of the walkable ground on the agent's side is at x
    // = 2 - 0.4 = 1.6.
    Box(Vec3(5.0f, 1.5f, 0.0f), Vec3(6.0f, 3.0f, 6.0f), false);
    NavAgent& agent = Agent(Start);
    ASSERT_TRUE(agent.SetDestination(Vec3(5.0f, 0.0f, 0.0f)));
    // Nothing lies between the agent and the moved point, so the first steering target is that
    // point itself and can be read without stepping.
    const Vec3 target = agent.SteeringTarget();
    EXPECT_NEAR(target.x, 5.0f - 3.0f - 0.4f, 0.25f) << "the near face, less the walker's radius";
    EXPECT_TRUE(RunUntil([&] { return agent.RemainingDistance() < 0.1f; }, 10.0f));
    EXPECT_LT(PositionOf(agent).x, 2.0f);
}

TEST_F(NavAgentTest, DestinationJustOffTheGroundIsMovedOntoIt) {
    NavAgent& agent = Agent(Start);
    // The field ends at x = 20, so the point is 3 m outside it and is moved to 19.6, the edge less
    // the walker's radius.
    ASSERT_TRUE(agent.SetDestination(Vec3(23.0f, 0.0f, 0.0f)));
    EXPECT_NEAR(agent.SteeringTarget().x, 20.0f - 0.4f, 0.25f);
    EXPECT_EQ(agent.Destination(), Vec3(23.0f, 0.0f, 0.0f)) << "the point asked for is still what it reports";
}

TEST_F(NavAgentTest, DestinationFarFromTheMeshIsRefusedAndChangesNothing) {
    NavAgent& agent = Agent(Start);
    EXPECT_FALSE(agent.SetDestination(Vec3(100.0f, 0.0f, 0.0f)));
    EXPECT_FALSE(agent.HasPath());
    EXPECT_FALSE(agent.SetDestination(Vec3(0.0f, 30.0f, 0.0f))) << "too far above";

    ASSERT_TRUE(agent.SetDestination(Goal));
    // A refused order must leave the earlier one in force: Goal is still reported, and the agent
    // still walks there.
    EXPECT_FALSE(agent.SetDestination(Vec3(100.0f, 0.0f, 0.0f)));
    EXPECT_EQ(agent.Destination(), Goal);
    EXPECT_TRUE(RunUntil([&] { return Arrived(agent, Goal); }, 10.0f));
}

TEST_F(NavAgentTest, UnreachableDestinationIsApproachedButNeverReached) {
    Ground(Vec3(0.0f, 0.0f, 40.0f), Vec2(10.0f, 10.0f)); // an island 15 m beyond the field's edge
    NavAgent& agent = Agent(Vec3(0.0f, 0.0f, 10.0f));
    // The order is accepted because the point lies on walkable ground, even though no way leads to
    // it; the agent then goes as far as its side allows, to about z = 19.6.
    ASSERT_TRUE(agent.SetDestination(Vec3(0.0f, 0.0f, 40.0f)));
    Run(6.0f);
    EXPECT_GT(PositionOf(agent).z, 19.0f) << "it waits at the field's edge";
    EXPECT_LT(PositionOf(agent).z, 19.7f);
    // The distance still counts the gap to the island, about 20 m, so waiting at the edge does not
    // look like arriving.
    EXPECT_GT(agent.RemainingDistance(), 15.0f);
}

// ---- Being moved by someone else ---------------------------------------------------------------------

TEST_F(NavAgentTest, PushedAgentCarriesOnFromWhereItWasPushed) {
    NavAgent& agent = Agent(Start);
    ASSERT_TRUE(agent.SetDestination(Goal));
    Run(1.0f);
    const Vec3 before = PositionOf(agent);
    // Writing the transform directly stands for any outside mover. On the next frame the agent has
    // to take over the sideways part, drop the height and keep walking.
    agent.GetTransform().SetPosition(before + Vec3(0.0f, 0.3f, 1.5f)); // a shove, a little upwards too
    Frames(1);
    EXPECT_NEAR(PositionOf(agent).z, 1.5f, 0.1f);
    EXPECT_NEAR(PositionOf(agent).y, 0.0f, 1e-3f) << "back on the ground";
    EXPECT_GT(PositionOf(agent).x, before.x);
    EXPECT_TRUE(RunUntil([&] { return Arrived(agent, Goal); }, 10.0f));
}

TEST_F(NavAgentTest, AgentPushedIntoABlockStopsAtItsEdge) {
    // The block covers z 2..4, so walkable ground ends at z = 1.6 on the agent's side. The middle
    // it is pushed to is equally far from both long faces, and the bounds accept only the side it
    // came from.
    Box(Vec3(0.0f, 1.0f, 3.0f), Vec3(4.0f, 2.0f, 2.0f), false);
    NavAgent& agent = Agent(Vec3(0.0f));
    Frames(2);
    agent.GetTransform().SetPosition(Vec3(0.0f, 0.0f, 3.0f));
    Frames(1);
    EXPECT_LT(PositionOf(agent).z, 2.0f - 0.4f + 0.1f);
    EXPECT_GT(PositionOf(agent).z, 1.0f);
}

TEST_F(NavAgentTest, AgentMovedFarByCodeIsPlacedThereAndWalksOn) {
    NavAgent& agent = Agent(Start);
    ASSERT_TRUE(agent.SetDestination(Goal));
    Run(0.5f);
    // A jump of more than 20 m, unlike the shove above. The agent must be taken up at the new
    // place, 15 m from Goal, with its order intact.
    agent.GetTransform().SetPosition(Vec3(10.0f, 0.0f, 15.0f));
    Frames(1);
    EXPECT_NEAR(PositionOf(agent).z, 15.0f, 0.1f);
    EXPECT_NEAR(agent.RemainingDistance(), 15.0f, 0.3f);
    EXPECT_TRUE(RunUntil([&] { return Arrived(agent, Goal); }, 10.0f));
}

TEST_F(NavAgentTest, WarpPlacesTheAgentAtOnceAndKeepsItsDestination) {
    NavAgent& agent = Agent(Start);
    ASSERT_TRUE(agent.SetDestination(Goal));
    Run(0.5f);
    // No frame runs before the checks below, so Warp itself must move the agent, bring it down
    // from 0.7 to the ground and zero its speed.
    ASSERT_TRUE(agent.Warp(Vec3(5.0f, 0.7f, 5.0f)));
    EXPECT_NEAR(PositionOf(agent).x, 5.0f, 1e-3f);
    EXPECT_NEAR(PositionOf(agent).y, 0.0f, 1e-3f);
    EXPECT_EQ(agent.Speed(), 0.0f);
    EXPECT_TRUE(agent.HasPath());
    EXPECT_TRUE(RunUntil([&] { return Arrived(agent, Goal); }, 10.0f));

    const Vec3 here = PositionOf(agent);
    EXPECT_FALSE(agent.Warp(Vec3(100.0f, 0.0f, 0.0f)));
    // A refused warp must not move the agent at all, hence the exact comparison.
    EXPECT_EQ(PositionOf(agent), here);
}

} // namespace
} // namespace holdout
