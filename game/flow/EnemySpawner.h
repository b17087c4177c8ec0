#pragma once

#include <map>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/content/TemplateRef.h"
#include "engine/content/TypeBuilderFwd.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "framework/di/InjectedMono.h"
#include "game/base/EnemyType.h"
#include "game/base/IEnemySpawner.h"

namespace holdout {

class Enemy;
class House;
class WaitSystem;
struct TemplateDef;

// One spawn point. It places enemies at itself (or where it is told), sends them at the house -- or at
// the hero on a stage without one -- and keeps the enemies that died after it created them for reuse.
// Reuse is per point: an enemy parked here is only ever taken again by this point.
class EnemySpawner : public InjectedMono, public IEnemySpawner {
    HOLDOUT_INJECTED(EnemySpawner, InjectedMono)

public:
    // Fixed rules of a spawn point, not tuning.
    // Placed enemies stand this far above the point, so they never start inside the ground.
    static constexpr float SpawnHeight = 0.1f;
    // Between placing an enemy and waking it.
    static constexpr float ReEnableDelay = 0.1f;
    // What the hero's object is tagged, for stages without a house.
    static constexpr std::string_view HeroTag = "Player";

    static void DescribeInjection(InjectionTable<EnemySpawner>& t);
    static void Describe(TypeBuilder<EnemySpawner>& t);

    // At `targetPos`, or at this point when it is (0, 0, 0); a parked enemy of the template's kind is
    // used again, else a new one is made from the template.
    void InstantiateEnemyByType(const TemplateRef& enemyPrefab, Vec3 targetPos, float healthMultiplier);
    // The same, handing back the enemy placed (null when the template has no Enemy at its root).
    Enemy* Spawn(const TemplateRef& enemyPrefab, Vec3 targetPos, float healthMultiplier);
    // Parks a dead enemy for reuse; it is appended after the ones parked before.
    void AddInList(Enemy& enemy) override;
    // The oldest parked enemy of that kind, taken off the list; null when none is parked.
    Enemy* ReturnTargetEnemyFromPool(EnemyType type);
    // Parked enemies that still exist.
    int ParkedCount() const;

    // Where enemies head: the house, else the hero; the point itself when the scene has neither.
    Vec3 TargetPosition() const;
    // The same choice, for any behaviour of the scene.
    static Vec3 TargetPosition(const Ref<House>& house, const Component& asking);

private:
    Ref<House> _house;
    Ref<WaitSystem> _waitSystem;
    std::vector<Ref<Enemy>> _instantiatedEnemies;
    // What kind each template makes, read once from its content.
    std::map<const TemplateDef*, std::optional<EnemyType>> _templateTypes;
};

} // namespace holdout
