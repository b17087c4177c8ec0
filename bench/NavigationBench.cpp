#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/content/AssetRegistry.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentDatabase.h"
#include "engine/content/EngineComponentTypes.h"
#include "engine/core/Engine.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavObstacle.h"
#include "engine/nav/NavigationWorld.h"

namespace holdout {
namespace {

constexpr float Frame = 1.0f / 60.0f;

// The physics-and-navigation test scene (a house, a ring of carving fences, 50 walkers) with the game's
// own navigation settings.
struct NavTestScene {
    ComponentRegistry components;
    AssetRegistry assets;
    ContentDatabase content;
    Engine engine;
    NavigationWorld* world = nullptr;
    int sceneIndex = -1;

    NavTestScene() {
        RegisterEngineComponents(components);
        const std::string contentDir = HOLDOUT_CONTENT_DIR;
        const auto errors = content.Load(contentDir + "/../tests/data/nav-content", components, assets);
        std::vector<ContentError> settingsErrors;
        const auto settings = NavigationSettings::Load(contentDir + "/settings/navigation.json", settingsErrors);
        if (!errors.empty() || !settingsErrors.empty()) {
            throw std::runtime_error(FormatContentErrors(errors) + FormatContentErrors(settingsErrors));
        }
        world = &engine.AddSystem(std::make_unique<NavigationWorld>(settings), {FramePhase::Navigation});
        engine.SetSceneSource(content);
        sceneIndex = content.FindScene("NavTest");
    }
    Scene& Load() {
        engine.LoadScene(sceneIndex);
        return engine.GetActiveScene();
    }
};

Vec3 RandomPoint(std::mt19937& random) {
    std::uniform_real_distribution<float> across(-27.0f, 27.0f);
    return {across(random), 0.0f, across(random)};
}

// One navigation step of a stage's crowd: the test scene's 50 walkers and 150 more, each sent to a
// random point of the field and sent on again when it gets there (asking its remaining distance every
// frame, as the zombies' arrival check does), so the crowd never settles.
void BM_CrowdStep(benchmark::State& state) {
    NavTestScene t;
    Scene& scene = t.Load();
    std::mt19937 random(7);
    std::vector<NavAgent*> agents = scene.FindObjectsOfType<NavAgent>();
    const auto count = static_cast<size_t>(state.range(0));
    while (agents.size() < count) {
        GameObject& go = scene.CreateGameObject("Extra");
        const float angle = static_cast<float>(agents.size()) * 0.7f;
        go.GetTransform().SetPosition(Vec3(27.0f * std::cos(angle), 0.0f, 27.0f * std::sin(angle)));
        agents.push_back(&go.AddComponent<NavAgent>());
    }
    const auto quality = static_cast<ObstacleAvoidance>(state.range(1));
    for (NavAgent* agent : agents) {
        agent->SetObstacleAvoidance(quality);
        agent->SetDestination(RandomPoint(random));
    }
    for (int i = 0; i < 120; ++i) {
        t.world->Step(FramePhase::Navigation, Frame);
    }
    long long moving = 0;
    for (auto _ : state) {
        for (NavAgent* agent : agents) {
            if (agent->RemainingDistance() < 1.0f) {
                agent->SetDestination(RandomPoint(random));
            }
        }
        t.world->Step(FramePhase::Navigation, Frame);
        moving += agents.front()->Speed() > 0.1f ? 1 : 0;
    }
    state.counters["agents"] = static_cast<double>(t.world->AgentsInCrowd());
    state.SetItemsProcessed(state.iterations() * static_cast<long long>(count));
    benchmark::DoNotOptimize(moving);
}
BENCHMARK(BM_CrowdStep)
    ->ArgNames({"agents", "avoidance"})
    ->Args({200, static_cast<int>(ObstacleAvoidance::Low)})
    ->Args({200, static_cast<int>(ObstacleAvoidance::Medium)})
    ->Args({200, static_cast<int>(ObstacleAvoidance::High)})
    ->Args({200, static_cast<int>(ObstacleAvoidance::None)})
    ->Iterations(1800) // the same 30 s of play every run, so runs compare
    ->Unit(benchmark::kMillisecond);

// Loading the test scene from content, its navmesh included (the stage-load budget covers both).
void BM_LoadSceneWithNavMesh(benchmark::State& state) {
    NavTestScene t;
    double navmesh = 0.0;
    for (auto _ : state) {
        t.Load();
        t.world->EnsureNavMesh();
        navmesh += t.world->LastBuildMilliseconds();
    }
    state.counters["navmesh_ms"] = navmesh / static_cast<double>(state.iterations());
    state.counters["polygons"] = t.world->PolygonCount();
}
BENCHMARK(BM_LoadSceneWithNavMesh)->Unit(benchmark::kMillisecond);

// A fence broken or rebuilt while 200 walkers are on their way: the tile rebuild, and every walker
// planning again.
void BM_FenceToggleUnderCrowd(benchmark::State& state) {
    NavTestScene t;
    Scene& scene = t.Load();
    std::mt19937 random(11);
    std::vector<NavAgent*> agents = scene.FindObjectsOfType<NavAgent>();
    while (agents.size() < 200) {
        GameObject& go = scene.CreateGameObject("Extra");
        const float angle = static_cast<float>(agents.size()) * 0.7f;
        go.GetTransform().SetPosition(Vec3(27.0f * std::cos(angle), 0.0f, 27.0f * std::sin(angle)));
        agents.push_back(&go.AddComponent<NavAgent>());
    }
    for (NavAgent* agent : agents) {
        agent->SetObstacleAvoidance(ObstacleAvoidance::Low);
        agent->SetDestination(Vec3(0.0f));
    }
    NavObstacle& fence = *scene.Find("Fences/Fence4")->GetComponent<NavObstacle>();
    t.world->Step(FramePhase::Navigation, Frame);
    for (auto _ : state) {
        fence.SetEnabled(!fence.Enabled());
        t.world->Step(FramePhase::Navigation, Frame);
    }
}
BENCHMARK(BM_FenceToggleUnderCrowd)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace holdout
