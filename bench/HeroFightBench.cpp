#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <stdexcept>

#include "app/GameComposition.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "game/combat/AttackHandler.h"
#include "game/combat/PlayerController.h"
#include "game/combat/ShootingModule.h"
#include "game/combat/WeaponType.h"
#include "game/enemies/Enemy.h"
#include "game/flow/GameController.h"
#include "game/flow/SpawnersHandler.h"
#include "game/flow/StartMenu.h"

namespace holdout {
namespace {

constexpr float Frame = 1.0f / 60.0f;
constexpr int FirstStage = 2;

// The shipped first stage with its hero, composed as the program composes it and started as if the
// player had tapped.
struct StageWithHero {
    GameComposition game;
    Engine engine{EngineConfig{.seed = 5}};

    StageWithHero() {
        const auto errors = game.LoadContent(ResolveContentFolder({}));
        if (!errors.empty()) {
            throw std::runtime_error(FormatContentErrors(errors));
        }
        engine.SetPreferences(std::make_unique<MemoryPreferenceStore>());
        AddStandardSystems(engine, game.settings);
        engine.SetSceneSource(game.content);
        engine.LoadScene(FirstStage);
        Run(0.1f);
        if (Scene().FindWithTag("Player") == nullptr) {
            game.content.FindTemplate("Hero").Instantiate(Scene(), Vec3(0.0f, 0.0f, -5.0f),
                                                          Quat(1.0f, 0.0f, 0.0f, 0.0f));
        }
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
    int Killed() {
        const auto* controller = Scene().FindObjectOfType<GameController>();
        return controller ? controller->EnemiesKilled() : 0;
    }
};

// One frame of the first stage in which the hero, armed in both mounts, fires into a crowd of 200 live
// zombies: everything the stage frame costs plus the two modules' searches, aiming, shots and the
// bullets' flights and hits. The hero is healed between frames, so it stands and fires throughout.
void BM_HeroFightFrame(benchmark::State& state) {
    StageWithHero stage;
    GameObject* heroObject = stage.Scene().FindWithTag("Player");
    auto* spawners = stage.Scene().FindObjectOfType<SpawnersHandler>();
    if (heroObject == nullptr || spawners == nullptr) {
        state.SkipWithError("the first stage has no hero or no SpawnersHandler");
        return;
    }
    auto& attack = *heroObject->GetComponent<AttackHandler>();
    attack.CreateNewWeapon(WeaponType::AK47);
    stage.Run(0.1f);
    int armed = 0;
    for (const auto& module : attack.Modules()) {
        armed += module->GetWeapon() != nullptr ? 1 : 0;
    }
    if (armed < 2) {
        state.SkipWithError("the hero could not mount a second weapon");
        return;
    }
    auto& hero = *heroObject->GetComponent<PlayerController>();
    const std::array kinds{EnemyType::SlowZombie, EnemyType::FastZombie, EnemyType::CreepZombie, EnemyType::FatZombie,
                           EnemyType::TYPE2SlowZombie};
    const auto wanted = static_cast<int>(state.range(0));
    for (int i = 0; stage.Alive() + i < wanted; ++i) {
        spawners->InstantiateByType(kinds[static_cast<std::size_t>(i) % kinds.size()], Vec3(0.0f));
    }
    stage.Run(2.0f);
    const int aliveAtStart = stage.Alive();
    const int killedAtStart = stage.Killed();
    for (auto _ : state) {
        // Outside the timing: a fallen hero would open the revive offer, which ends a real stage.
        state.PauseTiming();
        if (hero.Health() < hero.MaxHealth() * 0.5f) {
            hero.AddHealth(1.0f);
        }
        state.ResumeTiming();
        stage.engine.Step(Frame);
    }
    state.counters["alive_at_start"] = aliveAtStart;
    state.counters["killed_while_measured"] = stage.Killed() - killedAtStart;
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_HeroFightFrame)
    ->ArgName("zombies")
    ->Arg(200)
    ->Iterations(1800) // the same 30 s of play every run, so runs compare
    ->Repetitions(5)   // medians of five, as the frame budget is reported
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

} // namespace
} // namespace holdout
