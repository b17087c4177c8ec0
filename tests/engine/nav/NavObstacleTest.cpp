/*
 * Checks how obstacles take ground away from the navigation mesh and give it back. Carving
 * obstacles are switched, moved and destroyed while the world runs; static ones go into the build
 * itself and cause a new one when switched. Effects are read in two ways: by the route and
 * remaining distance of a walking agent, or by sampling a point and seeing whether it comes back
 * unchanged or moved off the obstacle. Obstacle changes are given a few frames to take effect
 * before results are read.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "tests/engine/nav/NavFixture.h"

namespace holdout {
namespace {

const Vec3 Start(-10.0f, 0.0f, 0.0f);
const Vec3 Goal(10.0f, 0.0f, 0.0f);

// How far a point is from the line through a and b, in the ground plane.
float OffLine(const Vec3& p, const Vec3& a, const Vec3& b) {
    // With a unit direction, the cross product with the vector from a is the perpendicular
    // distance. For the line from Start to Goal and a point at (0, 0, 1), d = (1, 0) and v = (10,
    // 1), which gives 1. The points a and b must differ in the ground plane, or there is no
    // direction to normalise.
    const Vec2 d = glm::normalize(Vec2(b.x - a.x, b.z - a.z));
    const Vec2 v(p.x - a.x, p.z - a.z);
    return std::abs(v.x * d.y - v.y * d.x);
}

// The two ways a defence's cut comes and goes: its own switch, or its object's.
struct CutSwitch {
    const char* name;
    // One function for both directions: true puts the cut in place, false takes it away.
    void (*set)(NavObstacle&, bool);
};

class CarvingTest : public testing::NavFixture, public ::testing::WithParamInterface<CutSwitch> {
protected:
    void Cut(NavObstacle& wall, bool on) { GetParam().set(wall, on); }
};

TEST_P(CarvingTest, SwitchingTheCutOffOpensTheDirectPath) {
    // The wall covers x -0.5..0.5 and z -6..6, so the way round its end is several metres longer
    // than the straight 20.
    NavObstacle& wall = Box(Vec3(0.0f, 1.0f, 0.0f), Vec3(1.0f, 2.0f, 12.0f), true);
    NavAgent& agent = Agent(Start);
    ASSERT_TRUE(agent.SetDestination(Goal));
    Frames(2);
    EXPECT_EQ(world.CarvedObstacles(), 1);
    EXPECT_GT(agent.RemainingDistance(), 22.0f);
    Run(1.0f);
    // The agent must already have left the direct line, or walking straight to the goal afterwards
    // would prove nothing about a new route.
    ASSERT_GT(std::abs(PositionOf(agent).z), 0.5f) << "heading round the wall";

    Cut(wall, false);
    Frames(2);
    EXPECT_TRUE(world.ObstaclesUpToDate());
    EXPECT_EQ(world.CarvedObstacles(), 0);
    // Read after the cut has gone, because the straight way runs from here and not from Start.
    const Vec3 from = PositionOf(agent);
    EXPECT_NEAR(agent.RemainingDistance(), glm::distance(from, Goal), 0.3f);
    float worst = 0.0f;
    EXPECT_TRUE(RunUntil([&] { return Arrived(agent, Goal); }, 10.0f,
                         [&] { worst = std::max(worst, OffLine(PositionOf(agent), from, Goal)); }));
    EXPECT_LT(worst, 0.5f) << "straight through where the wall was";
}

TEST_P(CarvingTest, SwitchingTheCutOnRoutesRoundIt) {
    NavObstacle& wall = Box(Vec3(0.0f, 1.0f, 0.0f), Vec3(1.0f, 2.0f, 12.0f), true);
    // Switched off before the first frame, so the agent sets out on a direct path that later has
    // to be given up.
    Cut(wall, false);
    NavAgent& agent = Agent(Start);
    ASSERT_TRUE(agent.SetDestination(Goal));
    Run(0.5f);
    EXPECT_NEAR(agent.RemainingDistance(), glm::distance(PositionOf(agent), Goal), 0.3f);

    Cut(wall, true);
    Frames(3);
    EXPECT_EQ(world.CarvedObstacles(), 1);
    // By now the agent is about 19 m from the goal in a straight line, and going round the end
    // takes roughly 4 m more; a margin of 2 tells the two routes apart.
    EXPECT_GT(agent.RemainingDistance(), glm::distance(PositionOf(agent), Goal) + 2.0f);
    bool crossed = false;
    EXPECT_TRUE(RunUntil([&] { return Arrived(agent, Goal); }, 15.0f,
                         [&] {
                             const Vec3 p = PositionOf(agent);
                             // Latches on the wall's own footprint, so a walker that cuts through
                             // is caught even if it then arrives.
                             crossed = crossed || (std::abs(p.x) < 0.5f && std::abs(p.z) < 6.0f);
                         }));
    EXPECT_FALSE(crossed) << "it went through the wall";
}

INSTANTIATE_TEST_SUITE_P(Switches, CarvingTest,
                         ::testing::Values(CutSwitch{"Component", [](NavObstacle& o, bool on) { o.SetEnabled(on); }},
                                           CutSwitch{"Object",
                                                     [](NavObstacle& o, bool on) { o.GetGameObject().SetActive(on); }}),
                         [](const ::testing::TestParamInfo<CutSwitch>& p) { return p.param.name; });

using NavObstacleTest = testing::NavFixture;

TEST_F(NavObstacleTest, DestroyedCarvingObstacleGivesItsGroundBack) {
    NavObstacle& wall = Box(Vec3(0.0f, 1.0f, 0.0f), Vec3(4.0f, 2.0f, 4.0f), true);
    Frames(1);
    // A point inside a cut is answered with the nearest walkable one, so getting the origin back
    // unchanged would mean that nothing was carved.
    EXPECT_FALSE(world.SamplePosition(Vec3(0.0f)).value() == Vec3(0.0f));
    scene.Destroy(wall.GetGameObject());
    Frames(2);
    EXPECT_EQ(world.CarvedObstacles(), 0);
    const Vec3 at = world.SamplePosition(Vec3(0.0f)).value();
    // Only the ground plane is compared, since the sampled height is the mesh's and need not be
    // exactly 0.
    EXPECT_LT(glm::length(Vec2(at.x, at.z)), 1e-3f);
}

TEST_F(NavObstacleTest, CarvingObstacleFollowsItsObject) {
    NavObstacle& wall = Box(Vec3(0.0f, 1.0f, 0.0f), Vec3(2.0f, 2.0f, 2.0f), true);
    Frames(1);
    wall.GetTransform().SetPosition(Vec3(8.0f, 1.0f, 0.0f));
    // Both halves of the move are checked: the old place must be walkable again and the new one
    // cut.
    Frames(2);
    const Vec3 old = world.SamplePosition(Vec3(0.0f)).value();
    const Vec3 moved = world.SamplePosition(Vec3(8.0f, 0.0f, 0.0f)).value();
    EXPECT_LT(glm::length(Vec2(old.x, old.z)), 1e-3f);
    EXPECT_GT(glm::length(Vec2(moved.x - 8.0f, moved.z)), 1.0f);
}

// A long thin wall turned 30 degrees: the cut must turn the same way as the object.
struct TurnCase {
    const char* name;
    bool carve;
};

class TurnedObstacleTest : public testing::NavFixture, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(TurnedObstacleTest, IsCutAtItsOwnAngle) {
    NavObstacle& wall = Box(Vec3(0.0f, 1.0f, 0.0f), Vec3(12.0f, 2.0f, 0.5f), GetParam().carve, 30.0f);
    Frames(1);
    const Vec3 along = wall.GetTransform().Right() * 4.0f; // a point on the wall's axis, 4 m from its middle
    // Flipping z gives the spot where the wall would lie if it were turned by -30 degrees. It is
    // about 3.5 m off the real wall, so it must be walkable.
    const Vec3 mirror(along.x, 0.0f, -along.z);
    const Vec3 onWall = world.SamplePosition(along).value();
    const Vec3 offWall = world.SamplePosition(mirror).value();
    // The wall is 0.5 thick, so from its axis the nearest walkable ground is 0.25 + 0.4 = 0.65 m
    // away. Each sample is compared at its own height, which leaves only the sideways shift.
    EXPECT_GT(glm::distance(onWall, Vec3(along.x, onWall.y, along.z)), 0.5f) << "the wall is not where it stands";
    EXPECT_LT(glm::distance(offWall, Vec3(mirror.x, offWall.y, mirror.z)), 1e-3f) << "the wall is cut mirrored";
}

INSTANTIATE_TEST_SUITE_P(Kinds, TurnedObstacleTest,
                         ::testing::Values(TurnCase{"Static", false}, TurnCase{"Carving", true}),
                         [](const ::testing::TestParamInfo<TurnCase>& p) { return p.param.name; });

TEST_F(NavObstacleTest, LowBarWalkersCannotPassUnderIsABlockAndAHighOneIsNot) {
    Box(Vec3(-5.0f, 1.0f, 0.0f), Vec3(2.0f, 0.6f, 2.0f), false); // floating 0.7 m up: heads hit it
    Box(Vec3(5.0f, 3.0f, 0.0f), Vec3(2.0f, 0.6f, 2.0f), false);  // 2.7 m up: room beneath
    Frames(1);
    const Vec3 low = world.SamplePosition(Vec3(-5.0f, 0.0f, 0.0f)).value();
    const Vec3 high = world.SamplePosition(Vec3(5.0f, 0.0f, 0.0f)).value();
    // The bar reaches 1 m to each side of its middle, so a blocked middle has to move by more than
    // that.
    EXPECT_GT(glm::distance(low, Vec3(-5.0f, low.y, 0.0f)), 1.0f);
    EXPECT_LT(glm::distance(high, Vec3(5.0f, high.y, 0.0f)), 1e-3f);
}

TEST_F(NavObstacleTest, StaticObstacleSwitchedInPlayRebuildsTheMesh) {
    // Placed before SetDestination, which builds the mesh on the spot, so that the first build
    // already holds the box.
    NavObstacle& block = Box(Vec3(0.0f, 1.0f, 0.0f), Vec3(2.0f, 2.0f, 12.0f), false);
    NavAgent& agent = Agent(Start);
    ASSERT_TRUE(agent.SetDestination(Goal));
    Frames(2);
    ASSERT_EQ(world.BuildCount(), 1);
    EXPECT_GT(agent.RemainingDistance(), 22.0f);
    block.SetEnabled(false);
    Frames(2);
    // Switching a static obstacle costs a whole build, and exactly one, however many frames pass.
    EXPECT_EQ(world.BuildCount(), 2);
    EXPECT_TRUE(agent.HasPath()) << "agents keep their orders through a rebuild";
    EXPECT_NEAR(agent.RemainingDistance(), glm::distance(PositionOf(agent), Goal), 0.3f);
}

} // namespace
} // namespace holdout
