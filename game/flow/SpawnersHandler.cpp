/*
 * Turns a request for an enemy kind into a spawn: the kind selects a template, chance selects a
 * point, and the point makes the enemy. All requests meet in Spawn, which ignores whether the
 * stage has finished. The InstantiateByType overloads test that flag before calling it, while the
 * signal handler and the departure loop call it directly and so keep working after the finish.
 */
#include "game/flow/SpawnersHandler.h"

#include <algorithm>
#include <utility>

#include "engine/content/TypeBuilder.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RandomService.h"
#include "engine/routine/Wait.h"
#include "game/base/EnemyType.h"
#include "game/base/signals/EnemySignals.h"
#include "game/base/signals/FlowSignals.h"
#include "game/flow/EnemySpawner.h"
#include "game/flow/EnemyTemplateProbe.h"

namespace holdout {

void SpawnersHandler::DescribeInjection(InjectionTable<SpawnersHandler>& t) {
    t.GetChild(&SpawnersHandler::_enemySpawners)
        .Sub(&SpawnersHandler::OnFinish)
        .Sub(&SpawnersHandler::OnInstantiateEnemy)
        .Sub(&SpawnersHandler::OnCallHeli);
}

void SpawnersHandler::Describe(TypeBuilder<SpawnersHandler>& t) {
    t.Field("_enemiesPrefabs", &SpawnersHandler::_enemiesPrefabs);
}

void SpawnersHandler::InstantiateByType(EnemyType type, float enemyHealthMultiplier) {
    if (_canInstantiate) {
        Spawn(type, Vec3(0.0f), enemyHealthMultiplier);
    }
}

void SpawnersHandler::InstantiateByType(EnemyType type, Vec3 pos) {
    if (_canInstantiate) {
        Spawn(type, pos, 1.0f);
    }
}

EnemySpawner* SpawnersHandler::ReturnSpawner() {
    // Emptied references are dropped for good before the draw, so the range covers only points
    // that remain: with one of three gone, Range(0, 2) gives index 0 or 1. The empty test below
    // also keeps the range from being 0 to 0.
    std::erase_if(_enemySpawners, [](const Ref<EnemySpawner>& spawner) { return spawner.IsEmpty(); });
    if (_enemySpawners.empty()) {
        return nullptr;
    }
    const int index = GetEngine().GetRandom().Range(0, static_cast<int>(_enemySpawners.size()));
    return _enemySpawners[static_cast<std::size_t>(index)].Get();
}

// Results are cached by template definition, failed reads included, so each template is probed
// once and its error is logged once rather than at every spawn.
std::optional<EnemyType> SpawnersHandler::TypeOf(const TemplateRef& prefab) const {
    auto known = _templateTypes.find(prefab.Definition());
    if (known == _templateTypes.end()) {
        known = _templateTypes.emplace(prefab.Definition(), EnemyTemplateProbe::Read(GetEngine(), prefab)).first;
        if (!known->second && prefab) {
            Log::Error("SpawnersHandler '{}': template '{}' in _enemiesPrefabs has no Enemy at its root",
                       GetGameObject().Name(), prefab.Name());
        }
    }
    return known->second;
}

TemplateRef SpawnersHandler::ReturnEnemyByType(EnemyType type) const {
    for (const TemplateRef& prefab : _enemiesPrefabs) {
        // A template without a kind holds an empty optional, which equals no EnemyType, so it is
        // passed over. When two templates share a kind, the earlier one in the list wins.
        if (TypeOf(prefab) == type) {
            return prefab;
        }
    }
    return {};
}

void SpawnersHandler::Spawn(EnemyType type, Vec3 pos, float healthMultiplier) {
    const TemplateRef prefab = ReturnEnemyByType(type);
    if (!prefab) {
        Log::Error("SpawnersHandler '{}' has no template for {}; nothing spawned", GetGameObject().Name(),
                   EnumToName(type));
        return;
    }
    EnemySpawner* spawner = ReturnSpawner();
    if (spawner == nullptr) {
        Log::Error("SpawnersHandler '{}' has no EnemySpawner below it; nothing spawned", GetGameObject().Name());
        return;
    }
    // Only a spawn that returned an object is counted; the early returns above leave the count
    // alone.
    if (spawner->Spawn(prefab, pos, healthMultiplier) != nullptr) {
        ++_spawnedCount;
    }
}

void SpawnersHandler::RandomSpawnOnFinish(float delay, std::vector<EnemyType> types) {
    // An empty list leaves a loop that is already running untouched, and it keeps DepartureRoutine
    // from drawing out of zero entries.
    if (types.empty()) {
        return;
    }
    // One departure loop per stage: a second call takes over with its own list and pace.
    StopRoutine(_departure);
    _departure = StartRoutine(DepartureRoutine(delay, std::move(types)));
}

// `types` is taken by value so that the routine owns the list across its waits. A delay of 0
// becomes 0.02 s, while 1.5 stays 1.5.
Routine SpawnersHandler::DepartureRoutine(float delay, std::vector<EnemyType> types) {
    const float wait = std::max(delay, ShortestDepartureDelay);
    for (;;) {
        co_await Wait::Seconds(wait);
        const int pick = GetEngine().GetRandom().Range(0, static_cast<int>(types.size()));
        Spawn(types[static_cast<std::size_t>(pick)], Vec3(0.0f), 1.0f);
    }
}

void SpawnersHandler::OnFinish(records::FinishLevelHandler::FinishSignal /*signal*/) {
    // Nothing in this class sets the flag back to true, so the stop lasts as long as the handler
    // does.
    _canInstantiate = false;
}

void SpawnersHandler::OnInstantiateEnemy(InstantiateEnemy signal) {
    Spawn(signal.Type, signal.Pos, 1.0f);
}

void SpawnersHandler::OnCallHeli(CallHeli signal) {
    // The signal is this handler's own copy, so its list can be moved out instead of copied.
    RandomSpawnOnFinish(signal._delay, std::move(signal._enemiesList));
}

} // namespace holdout
