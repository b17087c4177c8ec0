/*
 * Checks the navigation world as a whole: when it builds its mesh, what a scene change or frozen
 * time does to it, and how agents share it. The mesh is built lazily, either by an engine step or
 * by an agent's first order, so the order of calls before a check matters. The later tests leave
 * the fixture and go through the content pipeline, from JSON fields and their errors up to a full
 * scene in which fifty walkers have to find their way.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/content/AssetRegistry.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentDatabase.h"
#include "engine/content/EngineComponentTypes.h"
#include "tests/engine/content/SceneFixture.h"
#include "tests/engine/nav/NavFixture.h"

namespace holdout {
namespace {

using NavigationWorldTest = testing::NavFixture;

TEST_F(NavigationWorldTest, BuildsOnTheFirstStepOrWhenAnAgentFirstAsks) {
    // The fixture has already placed its ground, so having a surface in the scene is not enough to
    // start a build.
    EXPECT_FALSE(world.HasNavMesh());
    NavAgent& agent = Agent(Vec3(-5.0f, 0.0f, 0.0f));
    EXPECT_FALSE(world.HasNavMesh()) << "enabling an agent does not build";
    // The order needs a mesh to place the point on, so it builds one immediately; the frames that
    // follow must not build it again.
    EXPECT_TRUE(agent.SetDestination(Vec3(5.0f, 0.0f, 0.0f)));
    EXPECT_TRUE(world.HasNavMesh());
    Frames(3);
    EXPECT_EQ(world.BuildCount(), 1);
    EXPECT_GT(world.PolygonCount(), 0);

    // A second engine, because the first has its mesh by now. Here nobody gives an order, so the
    // step alone has to build.
    Engine other;
    auto& lazy = other.AddSystem(std::make_unique<NavigationWorld>(), {FramePhase::Navigation});
    Scene& s = other.LoadEmptyScene();
    s.CreateGameObject("Ground").AddComponent<NavSurface>();
    EXPECT_FALSE(lazy.HasNavMesh());
    other.Step(Frame);
    EXPECT_TRUE(lazy.HasNavMesh());
}

TEST_F(NavigationWorldTest, SceneChangeDropsTheNavMesh) {
    NavAgent& agent = Agent(Vec3(-5.0f, 0.0f, 0.0f));
    ASSERT_TRUE(agent.SetDestination(Vec3(5.0f, 0.0f, 0.0f)));
    Frames(1);
    ASSERT_TRUE(world.HasNavMesh());

    // The old scene's agent and ground are left behind here, so everything below works on next and
    // not on the fixture's scene.
    Scene& next = engine.LoadEmptyScene(1, "Menu");
    EXPECT_FALSE(world.HasNavMesh());
    EXPECT_EQ(world.AgentsInCrowd(), 0);
    GameObject& walker = next.CreateGameObject("Walker");
    NavAgent& stranded = walker.AddComponent<NavAgent>();
    // Stepping without any surface must neither build an empty mesh nor upset the agent that is
    // waiting for one.
    Frames(2);
    EXPECT_FALSE(world.HasNavMesh()) << "a scene without ground has no mesh";
    EXPECT_FALSE(stranded.SetDestination(Vec3(1.0f, 0.0f, 0.0f)));
    EXPECT_FALSE(world.SamplePosition(Vec3(0.0f)).has_value());

    next.CreateGameObject("Ground").AddComponent<NavSurface>().SetSize(Vec2(10.0f, 10.0f));
    // No frame has run since the ground was added, so the order itself triggers the build. The
    // agent was enabled before any mesh existed and must be taken in now.
    EXPECT_TRUE(stranded.SetDestination(Vec3(3.0f, 0.0f, 0.0f)));
    // The count runs on across scenes: one build for the first, one for this.
    EXPECT_EQ(world.BuildCount(), 2);
    EXPECT_TRUE(RunUntil([&] { return Arrived(stranded, Vec3(3.0f, 0.0f, 0.0f)); }, 5.0f));
}

TEST_F(NavigationWorldTest, WorldAddedToARunningSceneFindsItsAgents) {
    Engine late;
    Scene& s = late.LoadEmptyScene();
    s.CreateGameObject("Ground").AddComponent<NavSurface>();
    NavAgent& agent = s.CreateGameObject("Walker").AddComponent<NavAgent>();
    // The agent is up and running before there is a navigation world, so it cannot have joined one
    // while being enabled; the world has to find it when it is added.
    late.Step(Frame);
    EXPECT_FALSE(agent.SetDestination(Vec3(2.0f, 0.0f, 0.0f))) << "no navigation in this engine yet";
    auto& added = late.AddSystem(std::make_unique<NavigationWorld>(), {FramePhase::Navigation});
    EXPECT_TRUE(agent.SetDestination(Vec3(2.0f, 0.0f, 0.0f)));
    EXPECT_EQ(added.AgentsInCrowd(), 1);
}

TEST_F(NavigationWorldTest, FrozenTimeMovesNobody) {
    NavAgent& agent = Agent(Vec3(-5.0f, 0.0f, 0.0f));
    ASSERT_TRUE(agent.SetDestination(Vec3(5.0f, 0.0f, 0.0f)));
    Run(0.5f);
    const Vec3 at = PositionOf(agent);
    // Steps still run with their usual length, but scaled time stands still, and the position must
    // stay exactly the same.
    engine.GetTime().SetTimeScale(0.0f);
    Run(1.0f);
    EXPECT_EQ(PositionOf(agent), at);
    engine.GetTime().SetTimeScale(1.0f);
    Run(0.5f);
    // Half a second at 3.5 m/s is 1.75 m, while a start from standing at 8 m/s2 would give only
    // about 0.98. The bound therefore also asks that the speed outlives the freeze.
    EXPECT_GT(PositionOf(agent).x, at.x + 1.0f);
}

TEST_F(NavigationWorldTest, CrowdKeepsWalkersApart) {
    std::vector<NavAgent*> agents;
    for (int i = 0; i < 8; ++i) {
        // Eight walkers in a row from z = -3.5 to 3.5, one metre apart, all sent to the same point
        // so that they have to crowd together.
        agents.push_back(&Agent(Vec3(-10.0f, 0.0f, static_cast<float>(i) - 3.5f)));
        ASSERT_TRUE(agents.back()->SetDestination(Vec3(10.0f, 0.0f, 0.0f)));
    }
    // The walk takes about six seconds, so the distances are measured when the walkers are
    // pressing round the goal.
    Run(8.0f);
    for (size_t i = 0; i < agents.size(); ++i) {
        // Starting at i + 1 compares each pair once and never an agent with itself.
        for (size_t j = i + 1; j < agents.size(); ++j) {
            const Vec3 a = PositionOf(*agents[i]);
            const Vec3 b = PositionOf(*agents[j]);
            // Two walkers of radius 0.4 just touch at 0.8; the limit of 0.6 lets them squeeze a
            // little but not stand in one another.
            EXPECT_GT(glm::length(Vec2(a.x - b.x, a.z - b.z)), 0.6f) << i << " and " << j << " overlap";
        }
    }
}

// ---- Content -----------------------------------------------------------------------------------------

TEST(NavigationContentTest, ComponentsReadTheirFieldsFromContent) {
    // The values are read back through the components' getters below. Some names differ between
    // the two: the content field "speed" ends up in MaxSpeed, and the avoidance level is written
    // as text and becomes an enum value.
    testing::SceneFixture f(R"({"name": "T", "objects": [
        {"name": "Ground", "components": [{"type": "NavSurface", "fields": {"size": [30, 20]}}]},
        {"name": "Wall", "position": [0, 1, 0], "components": [
            {"type": "NavObstacle", "fields": {"center": [0, 0.5, 0], "size": [1, 2, 8], "carve": true}}]},
        {"name": "Walker", "position": [-5, 0, 0], "components": [{"type": "NavAgent", "fields": {
            "speed": 2.5, "acceleration": 20, "angularSpeed": 90, "stoppingDistance": 0.5, "radius": 0.3,
            "baseOffset": 0.9, "obstacleAvoidance": "Low", "updateRotation": false}}]}]})");
    const auto& ground = f.Get<NavSurface>("Ground");
    EXPECT_EQ(ground.Size(), Vec2(30.0f, 20.0f));
    const auto& wall = f.Get<NavObstacle>("Wall");
    EXPECT_EQ(wall.Center(), Vec3(0.0f, 0.5f, 0.0f));
    EXPECT_EQ(wall.Size(), Vec3(1.0f, 2.0f, 8.0f));
    EXPECT_TRUE(wall.Carve());
    const auto& walker = f.Get<NavAgent>("Walker");
    EXPECT_EQ(walker.MaxSpeed(), 2.5f);
    EXPECT_EQ(walker.Acceleration(), 20.0f);
    EXPECT_EQ(walker.AngularSpeed(), 90.0f);
    EXPECT_EQ(walker.StoppingDistance(), 0.5f);
    EXPECT_EQ(walker.Radius(), 0.3f);
    EXPECT_EQ(walker.BaseOffset(), 0.9f);
    EXPECT_EQ(walker.GetObstacleAvoidance(), ObstacleAvoidance::Low);
    EXPECT_FALSE(walker.UpdateRotation());
}

TEST(NavigationContentTest, OutOfRangeAgentFieldsAreContentErrors) {
    ComponentRegistry components;
    // The component types have to be registered before loading, or the content's "NavAgent" would
    // have nothing to match.
    RegisterEngineComponents(components);
    AssetRegistry assets;
    ContentDatabase content;
    const auto errors = content.LoadFromMemory(testing::MemoryContent(R"({"name": "T", "objects": [
        {"name": "Walker", "components": [{"type": "NavAgent", "fields": {
            "speed": -1, "radius": 0, "obstacleAvoidance": "Perfect"}}]}]})"),
                                               components, assets);
    const std::string text = FormatContentErrors(errors);
    // Three bad fields in one component give three errors, so loading reports them together
    // instead of stopping at the first. A radius of 0 is refused as well as a negative speed.
    ASSERT_EQ(errors.size(), 3u) << text;
    // Searching the joined text keeps the test independent of the order in which the errors are
    // listed.
    EXPECT_NE(text.find("(NavAgent): field 'speed'"), std::string::npos) << text;
    EXPECT_NE(text.find("(NavAgent): field 'radius'"), std::string::npos) << text;
    EXPECT_NE(text.find("(NavAgent): field 'obstacleAvoidance'"), std::string::npos) << text;
}

// The physics-and-navigation test scene: a house, a ring of carving fences with two gates, and 50
// walkers round it, all sent to the house as a wave of zombies would be.
TEST(NavigationContentTest, TestSceneWalkersAllReachTheHouse) {
    ComponentRegistry components;
    RegisterEngineComponents(components);
    AssetRegistry assets;
    ContentDatabase content;
    const auto errors = content.Load(HOLDOUT_TEST_DATA_DIR "/nav-content", components, assets);
    ASSERT_TRUE(errors.empty()) << FormatContentErrors(errors);
    std::vector<ContentError> settingsErrors;
    const auto settings =
        NavigationSettings::Load(std::string(HOLDOUT_CONTENT_DIR) + "/settings/navigation.json", settingsErrors);
    ASSERT_TRUE(settingsErrors.empty()) << FormatContentErrors(settingsErrors);

    Engine engine;
    // The walk uses the shipped settings and not the defaults, so a change to that file that
    // spoils pathfinding shows up here.
    auto& world = engine.AddSystem(std::make_unique<NavigationWorld>(settings), {FramePhase::Navigation});
    engine.SetSceneSource(content);
    engine.LoadScene(content.FindScene("NavTest"));
    Scene& scene = engine.GetActiveScene();
    const Vec3 house = scene.Find("House")->GetTransform().Position();
    const auto agents = scene.FindObjectsOfType<NavAgent>();
    // Fixes the number of walkers, which the final count of 50 relies on.
    ASSERT_EQ(agents.size(), 50u);
    for (NavAgent* agent : agents) {
        ASSERT_TRUE(agent->SetDestination(house));
    }
    // No step has run yet, so the first order must have built the mesh with the fences already
    // carved into it.
    EXPECT_EQ(world.CarvedObstacles(), 14);
    // 60 x 40 = 2400 steps, which is 40 seconds of walking.
    for (int i = 0; i < 60 * 40; ++i) {
        engine.Step(1.0f / 60.0f);
    }
    int inside = 0;
    for (NavAgent* agent : agents) {
        const Vec3 p = agent->GetTransform().Position();
        const float fromHouse = glm::length(Vec2(p.x - house.x, p.z - house.z));
        // The larger of the two offsets measures distance in squares round the house, so this asks
        // each walker to be outside a square reaching 3 m from its middle.
        EXPECT_GT(std::max(std::abs(p.x - house.x), std::abs(p.z - house.z)), 3.0f) << "inside the house";
        // This one is a circle. Each walker must end within 9.5 m of the house, so a single one
        // held up farther out makes the count fall short of 50.
        inside += fromHouse < 9.5f ? 1 : 0;
    }
    EXPECT_EQ(inside, 50) << "every walker came through a gate";
}

} // namespace
} // namespace holdout
