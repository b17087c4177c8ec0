#include <benchmark/benchmark.h>

#include "bench/ShippedStage.h"
#include "engine/core/GameObject.h"
#include "game/base/WeaponType.h"
#include "game/combat/AttackHandler.h"
#include "game/combat/PlayerController.h"
#include "game/combat/ShootingModule.h"
#include "game/flow/SpawnersHandler.h"

namespace holdout {
namespace {

using bench::Frame;
using bench::ShippedStage;

// One frame of the first stage in which the hero, armed in both mounts, fires into a crowd of 200 live
// zombies: everything the stage frame costs plus the two modules' searches, aiming, shots and the
// bullets' flights and hits. The hero is healed between frames, so it stands and fires throughout.
void BM_HeroFightFrame(benchmark::State& state) {
    ShippedStage stage(true);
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
    stage.FillWithZombies(*spawners, static_cast<int>(state.range(0)));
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
