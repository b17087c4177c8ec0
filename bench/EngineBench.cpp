/*
 * Measures the engine's own per-frame cost with almost no game code. One benchmark steps a whole
 * scene of ticking behaviours; the other resumes waiting coroutines through the routine scheduler
 * alone. Both build their scene and step once before the timed loop, so that first step is not
 * measured.
 */
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/routine/Wait.h"

namespace holdout {
namespace {

constexpr float Frame = 1.0f / 60.0f;

class Spinner : public Behaviour {
public:
    void Update() override {
        GetTransform().SetLocalPosition(GetTransform().LocalPosition() + Vec3(0.0f, 0.0f, 0.01f));
    }
};

class Looper : public Behaviour {
public:
    // Shared by the loopers and owned by the benchmark; it must be set before the routine first
    // resumes, which dereferences it.
    long long* resumes = nullptr;
    void Start() override { StartRoutine(Loop()); }
    Routine Loop() {
        while (true) {
            co_await Wait::NextFrame();
            ++*resumes;
        }
    }
};

// A scene of 1,000 ticking behaviours: the cost of the frame loop itself.
void BM_ThousandBehavioursPerFrame(benchmark::State& state) {
    Engine engine;
    Scene& scene = engine.LoadEmptyScene();
    for (int i = 0; i < 1000; ++i) {
        scene.CreateGameObject("Spinner").AddComponent<Spinner>();
    }
    engine.Step(Frame);
    for (auto _ : state) {
        engine.Step(Frame);
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_ThousandBehavioursPerFrame);

// One routine resumption: 1,000 routines waiting a frame each, resumed once per step.
void BM_RoutineResumption(benchmark::State& state) {
    Engine engine;
    Scene& scene = engine.LoadEmptyScene();
    long long resumes = 0;
    for (int i = 0; i < 1000; ++i) {
        scene.CreateGameObject("Looper").AddComponent<Looper>().resumes = &resumes;
    }
    engine.Step(Frame);
    for (auto _ : state) {
        // Raising the frame number by hand makes the NextFrame waits due without paying for the
        // rest of Step.
        engine.GetRoutines().SetFrame(engine.GetRoutines().Frame() + 1, engine.GetRoutines().GameTime());
        engine.GetRoutines().ResumeFrame();
    }
    state.SetItemsProcessed(resumes);
}
BENCHMARK(BM_RoutineResumption);

} // namespace
} // namespace holdout
