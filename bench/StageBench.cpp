#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <stdexcept>

#include "app/GameComposition.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "game/enemies/Enemy.h"
#include "game/flow/GameController.h"
#include "game/flow/SpawnersHandler.h"
#include "game/flow/StartMenu.h"

namespace holdout {
namespace {

constexpr float Frame = 1.0f / 60.0f;
constexpr int FirstStage = 2;

// The shipped first stage, composed as the program composes it, started as if the player had tapped.
struct StageOne {
    GameComposition game;
    Engine engine{EngineConfig{.seed = 5}};

    StageOne() {
        const auto errors = game.LoadContent(ResolveContentFolder({}));
        if (!errors.empty()) {
            throw std::runtime_error(FormatContentErrors(errors));
        }
        engine.SetPreferences(std::make_unique<MemoryPreferenceStore>());
        AddStandardSystems(engine, game.settings);
        engine.SetSceneSource(game.content);
        engine.LoadScene(FirstStage);
        Run(0.1f);
        if (auto* start = Scene().FindObjectOfType<StartMenu>()) {
            start->OnClick();
        }
        Run(0.1f);
    }
    holdout::Scene& Scene() { return engine.GetActiveScene(); }
    void Run(float seconds) {
        for (float t = 0.0f; t < seconds; t += Frame) {
            engine.Step(Frame);
        }
    }
    int Alive() {
        const auto* controller = Scene().FindObjectOfType<GameController>();
        return controller ? controller->EnemiesCount() : 0;
    }
};

// One frame of the first stage with a crowd of live zombies of the wave kinds on their way to the fence
// line and the house, or already striking them: their target passes, strikes, agents, bodies and
// animators, and the stage's own services.
void BM_StageFrame(benchmark::State& state) {
    StageOne stage;
    auto* spawners = stage.Scene().FindObjectOfType<SpawnersHandler>();
    if (spawners == nullptr) {
        state.SkipWithError("the first stage has no SpawnersHandler");
        return;
    }
    const std::array kinds{EnemyType::SlowZombie, EnemyType::FastZombie, EnemyType::CreepZombie, EnemyType::FatZombie,
                           EnemyType::TYPE2SlowZombie};
    const auto wanted = static_cast<int>(state.range(0));
    for (int i = 0; stage.Alive() + i < wanted; ++i) {
        spawners->InstantiateByType(kinds[static_cast<std::size_t>(i) % kinds.size()], Vec3(0.0f));
    }
    // Past every enabling delay: all of them walking.
    stage.Run(2.0f);
    const int aliveAtStart = stage.Alive();
    for (auto _ : state) {
        stage.engine.Step(Frame);
    }
    state.counters["alive_at_start"] = aliveAtStart;
    state.counters["alive_at_end"] = stage.Alive();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_StageFrame)
    ->ArgName("zombies")
    ->Arg(200)
    ->Iterations(1800) // the same 30 s of play every run, so runs compare
    ->Repetitions(5)   // medians of five, as the frame budget is reported
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

} // namespace
} // namespace holdout
