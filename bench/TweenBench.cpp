#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"

namespace holdout {
namespace {

constexpr float Frame = 1.0f / 60.0f;

// One step of the tween system with `count` transforms moving at once (a wave of pickups, a UI screen
// sliding in). Endless yoyos, so the set of tweens stays the same size however long the run is.
void BM_StepMoveTweens(benchmark::State& state) {
    Engine engine;
    auto& tweens = engine.AddSystem(std::make_unique<TweenManager>(), {FramePhase::Tweens});
    Scene& scene = engine.LoadEmptyScene();
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        Transform& t = scene.CreateGameObject("Mover").GetTransform();
        const float x = static_cast<float>(i);
        t.SetPosition(Vec3(x, 0.0f, 0.0f));
        Tweens::Move(engine, t, Vec3(x, 2.0f, 5.0f), 1.0f + 0.001f * x)
            .SetEase(Ease::InOutQuint)
            .SetLoops(-1, LoopType::Yoyo);
    }
    for (auto _ : state) {
        tweens.Step(FramePhase::Tweens, Frame);
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_StepMoveTweens)->Arg(1000);

void BM_StepPathTweens(benchmark::State& state) {
    Engine engine;
    auto& tweens = engine.AddSystem(std::make_unique<TweenManager>(), {FramePhase::Tweens});
    Scene& scene = engine.LoadEmptyScene();
    const int count = static_cast<int>(state.range(0));
    const std::vector<Vec3> points = {{0, 0, 0}, {2, 0, 1}, {3, 0, 5}, {8, 1, 6}, {8.5f, 0, 0}};
    for (int i = 0; i < count; ++i) {
        Transform& t = scene.CreateGameObject("Walker").GetTransform();
        Tweens::Path(engine, t, points, 4.0f, true).SetLoops(-1, LoopType::Yoyo);
    }
    for (auto _ : state) {
        tweens.Step(FramePhase::Tweens, Frame);
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_StepPathTweens)->Arg(1000);

} // namespace
} // namespace holdout
