#pragma once

#include <map>
#include <optional>
#include <vector>

#include "engine/content/TemplateRef.h"
#include "engine/content/TypeBuilderFwd.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"
#include "framework/di/InjectedMono.h"
#include "game/base/EnemyType.h"
#include "game/base/signals/OwnedSignals.h"

namespace holdout {

class EnemySpawner;
struct CallHeli;
struct InstantiateEnemy;
struct TemplateDef;

// The spawn points of one stage and the enemy templates they make. A request for an enemy kind is
// made at a point chosen uniformly at random, whatever the kind. Once the stage has finished, wave and
// quest spawns stop; enemies asked for by signal (the thrower's dolls) and the departure spawns
// after the boss still come.
class SpawnersHandler : public InjectedMono {
    HOLDOUT_INJECTED(SpawnersHandler, InjectedMono)

public:
    static void DescribeInjection(InjectionTable<SpawnersHandler>& t);
    static void Describe(TypeBuilder<SpawnersHandler>& t);

    // At a random point's own position (quest and extreme spawns); nothing once the stage finished.
    void InstantiateByType(EnemyType type, float enemyHealthMultiplier);
    // At `pos`, or at a random point's own position when `pos` is zero, with full health (classic
    // waves); nothing once the stage finished.
    void InstantiateByType(EnemyType type, Vec3 pos);
    // A point chosen uniformly at random; null when the handler has none.
    EnemySpawner* ReturnSpawner();
    // The first template of that kind; empty when there is none.
    TemplateRef ReturnEnemyByType(EnemyType type) const;
    // Forever: wait `delay` seconds, then spawn one enemy of a kind drawn uniformly from `types` at a
    // random point. Runs until the scene ends, finished stage or not.
    void RandomSpawnOnFinish(float delay, std::vector<EnemyType> types);
    // Enemies handed out so far.
    int SpawnedCount() const { return _spawnedCount; }
    bool CanInstantiate() const { return _canInstantiate; }
    const std::vector<Ref<EnemySpawner>>& Spawners() const { return _enemySpawners; }

    // The departure loop never waits less than this, so a zero delay cannot spin a frame forever.
    static constexpr float ShortestDepartureDelay = 0.02f;

private:
    void OnFinish(records::FinishLevelHandler::FinishSignal signal);
    void OnInstantiateEnemy(InstantiateEnemy signal);
    void OnCallHeli(CallHeli signal);
    // Ignores the finished flag; the callers decide.
    void Spawn(EnemyType type, Vec3 pos, float healthMultiplier);
    Routine DepartureRoutine(float delay, std::vector<EnemyType> types);
    std::optional<EnemyType> TypeOf(const TemplateRef& prefab) const;

    std::vector<TemplateRef> _enemiesPrefabs;
    std::vector<Ref<EnemySpawner>> _enemySpawners;
    bool _canInstantiate = true;
    int _spawnedCount = 0;
    RoutineHandle _departure;
    // What kind each template makes, read once from its content.
    mutable std::map<const TemplateDef*, std::optional<EnemyType>> _templateTypes;
};

} // namespace holdout
