#include "app/StageWatch.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "framework/di/MonoDI.h"
#include "game/allies/House.h"
#include "game/base/signals/CombatSignals.h"
#include "game/base/signals/EconomySignals.h"
#include "game/base/signals/OwnedSignals.h"
#include "game/flow/GameController.h"
#include "game/flow/SpawnersHandler.h"
#include "game/flow/WavesHandler.h"
#include "game/ui/FinishView.h"
#include "game/ui/ReviveView.h"

namespace holdout {

namespace {
// With nobody to press a button (an input script without the autopilot), the run stops this long
// after the stage ended: time enough for the results screen to open, and for a double-earn ad to play out.
constexpr double ResultsLingerSeconds = 30.0;
} // namespace

// Shared with the bus callbacks, which may outlive neither the watch nor the scene but must not hold either.
struct StageWatch::Ending {
    bool over = false;
    std::string result = "none";
    std::string reason;
    double atSeconds = -1.0;
    // The backpack as the HUD last heard of it; every rise is a pickup (payouts only lower it). The
    // first report is the starting load (a resumed stage's saved count), not earned here.
    int lastResources = -1;
    int resourcesEarned = 0;
    int jetons = 0;
    bool bossDefeated = false;
};

StageWatch::StageWatch() = default;
StageWatch::~StageWatch() = default;

void StageWatch::AfterFrame(Engine& engine) {
    if (!engine.HasActiveScene()) {
        return;
    }
    Scene& scene = engine.GetActiveScene();
    MonoDI* container = MonoDI::Instance(scene);
    if (_ending && _ending->over && _report && _container.Get() != container) {
        // The player left the results screen: the stage attempt is over for good.
        if (_report->leftBy.empty()) {
            _report->leftBy = scene.BuildIndex() == _report->buildIndex ? "restart" : "next";
        }
        return;
    }
    if (container != nullptr && container != _container.Get()) {
        Attach(engine);
    }
    Sample(engine);
    if (_report && !_report->resultsShown) {
        for (const FinishView* view : scene.FindObjectsOfType<FinishView>()) {
            _report->resultsShown = _report->resultsShown || view->IsShown();
        }
    }
}

void StageWatch::Attach(Engine& engine) {
    Scene& scene = engine.GetActiveScene();
    _container = MonoDI::Instance(scene);
    _waves = scene.FindObjectOfType<WavesHandler>();
    _controller = scene.FindObjectOfType<GameController>();
    _house = scene.FindObjectOfType<House>();
    _spawners.clear();
    for (SpawnersHandler* handler : scene.FindObjectsOfType<SpawnersHandler>()) {
        _spawners.emplace_back(handler);
    }
    if (!_waves && !_controller) {
        return; // not a stage scene
    }
    _ending = std::make_shared<Ending>();
    _report = RunSummary::Stage{};
    _report->buildIndex = scene.BuildIndex();
    std::weak_ptr<Ending> ending = _ending;
    Engine* clock = &engine;
    Ref<House> house = _house;
    SignalBus& bus = _container->GetSignalBus();
    // A stage with a revive offer ends on its finish signal; one without ends when the house or hero falls.
    const bool reviveOffered = scene.FindObjectOfType<ReviveView>() != nullptr;
    bus.Sub<ActivateRevievCanvas>(*_container, [ending, clock, house, reviveOffered](ActivateRevievCanvas) {
        const auto state = ending.lock();
        if (!state || state->over || reviveOffered) {
            return;
        }
        state->over = true;
        state->result = "lost";
        state->reason =
            house && house->Health() <= 0.0f ? "the house fell; no revive taken" : "the hero fell; no revive taken";
        state->atSeconds = clock->GetTime().TimeSinceStart();
    });
    bus.Sub<OnUpdateResourceView>(*_container, [ending](OnUpdateResourceView view) {
        const auto state = ending.lock();
        if (!state) {
            return;
        }
        if (state->lastResources >= 0 && view.ResourceCount > state->lastResources) {
            state->resourcesEarned += view.ResourceCount - state->lastResources;
        }
        state->lastResources = view.ResourceCount;
        state->jetons = view.JetonCount;
    });
    bus.Sub<BossDefeated>(*_container, [ending](BossDefeated) {
        if (const auto state = ending.lock()) {
            state->bossDefeated = true;
        }
    });
    bus.Sub<records::FinishLevelHandler::FinishSignal>(
        *_container, [ending, clock](records::FinishLevelHandler::FinishSignal finish) {
            const auto state = ending.lock();
            if (!state || state->over) {
                return;
            }
            state->over = true;
            state->result = finish.IsWin ? "won" : "lost";
            state->reason = "finish signal";
            state->atSeconds = clock->GetTime().TimeSinceStart();
        });
}

void StageWatch::Sample(const Engine& /*engine*/) {
    if (!_report) {
        return;
    }
    if (const WavesHandler* waves = _waves.Get()) {
        _report->wavesReached = waves->ViewWaveID();
        _report->wavesTotal = waves->TotalWavesCount();
    }
    if (const GameController* controller = _controller.Get()) {
        _report->killed = controller->EnemiesKilled();
        _report->alive = controller->EnemiesCount();
        const auto& stages = controller->ReturnStages();
        _report->quest = !stages.empty() && !stages.front().WaveBasedLevel;
        _report->phases = static_cast<int>(stages.size());
        // Past the last phase the controller's index runs one beyond the catalogue.
        _report->phase = std::min(controller->StageID() + 1, _report->phases);
    }
    int spawned = 0;
    bool anyHandler = false;
    for (const Ref<SpawnersHandler>& handler : _spawners) {
        if (const SpawnersHandler* h = handler.Get()) {
            spawned += h->SpawnedCount();
            anyHandler = true;
        }
    }
    if (anyHandler) {
        _report->spawned = spawned;
    }
    if (_ending) {
        _report->resourcesEarned = _ending->resourcesEarned;
        _report->jetonsEarned = _ending->jetons;
    }
    if (_ending) {
        _report->bossDefeated = _ending->bossDefeated;
    }
    if (_ending && _ending->over && _report->endedAtSeconds < 0.0) {
        _report->endedAtSeconds = _ending->atSeconds;
        _report->ending = _ending->reason;
    }
}

bool StageWatch::StageOver(const Engine& engine) const {
    if (!_ending || !_ending->over || !_report) {
        return false;
    }
    return !_report->leftBy.empty() || engine.GetTime().TimeSinceStart() >= _ending->atSeconds + ResultsLingerSeconds;
}

std::string StageWatch::Result() const {
    if (!_ending) {
        return "none";
    }
    return _ending->over ? _ending->result : "running";
}

} // namespace holdout
