#include <benchmark/benchmark.h>

#include "bench/ShippedStage.h"
#include "game/flow/SpawnersHandler.h"

namespace holdout {
namespace {

using bench::Frame;
using bench::ShippedStage;

// One frame of the first stage with a crowd of live zombies of the wave kinds on their way to the fence
// line and the house, or already striking them: their target passes, strikes, agents, bodies and
// animators, and the stage's own services.
void BM_StageFrame(benchmark::State& state) {
    ShippedStage stage;
    auto* spawners = stage.Scene().FindObjectOfType<SpawnersHandler>();
    if (spawners == nullptr) {
        state.SkipWithError("the first stage has no SpawnersHandler");
        return;
    }
    stage.FillWithZombies(*spawners, static_cast<int>(state.range(0)));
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
