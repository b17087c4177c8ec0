#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/content/TemplateRef.h"
#include "engine/content/TypeBuilderFwd.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/input/Key.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Tween.h"
#include "game/base/WeaponType.h"
#include "game/base/signals/OwnedSignals.h"
#include "game/combat/Handler.h"

namespace holdout {

class ShootingModule;
struct CreateNewWeapon; // the signal record; CreateNewWeapon below is the operation
struct UpgradeConfig;
struct UpgradePlayerStats;
struct WeaponCreated;

// The hero's fighting handler. It owns the mounts (shooting modules, in priority order) and the weapon
// templates: it gives the hero a pistol one frame after start, mounts weapons won as upgrades in the
// first free mount that accepts them, hands personal upgrades to every mount, turns the hero toward the
// centre of its targets each physics tick and tells the other handlers whether there is any target.
class AttackHandler : public Handler {
    HOLDOUT_INJECTED(AttackHandler, Handler)

public:
    // The design starts a 0.1 s turn toward the targets' centre every physics tick with targets.
    static constexpr float TurnSeconds = 0.1f;

    static void DescribeInjection(InjectionTable<AttackHandler>& t);
    static void Describe(TypeBuilder<AttackHandler>& t);

    // Some mount has a target (as of the last physics tick).
    bool AtLeastOneTarget() const { return _atLeastOneTarget; }
    // Mounts a weapon of `type` in the first mount that is not full and accepts it; nothing when there
    // is none, or no template of that type.
    void CreateNewWeapon(WeaponType type);
    // The first template whose weapon is of `type`; empty when there is none.
    TemplateRef ReturnWeaponByType(WeaponType type) const;
    // Every type, once, that some mount which is not full accepts: the weapons that can still be mounted.
    std::vector<WeaponType> ReturnPossibleWeaponTypes() const;
    // Some mount can still take a weapon.
    bool CanEquipNewWeapon() const;
    void UpdateAllModules(const UpgradeConfig& config);
    // After a weapon is mounted: once every mount is full, the mounts with the override flag open up.
    void OverrideModules();
    const std::vector<Ref<ShootingModule>>& Modules() const { return _shootingModules; }
    const std::vector<TemplateRef>& WeaponsPrefabs() const { return _weaponsPrefabs; }

    // Facing, target flag and the developer key; called by the PlayerController every physics tick.
    void OnUpdate(State state) override;
    void Update() override;

    // Editor values, for a hero built in code; set before it wakes.
    void SetShootingModules(std::vector<Ref<ShootingModule>> modules) { _shootingModules = std::move(modules); }
    void SetWeaponsPrefabs(std::vector<TemplateRef> prefabs) { _weaponsPrefabs = std::move(prefabs); }
    void SetShotgunKey(std::string key);

protected:
    void OnSyncStart() override;
    Routine OnSyncLastCallRoutine() override;

private:
    void OnCreateNewWeapon(const holdout::CreateNewWeapon& signal);
    void OnUpgradePlayerStats(const UpgradePlayerStats& signal);
    void OnWeaponCreated(const WeaponCreated& signal);
    void OnFinish(const records::FinishLevelHandler::FinishSignal& signal);
    void TurnToward(const std::vector<Vec3>& targets);
    // The weapon type each template makes, read once from the templates.
    const std::vector<std::optional<WeaponType>>& PrefabTypes() const;

    std::vector<TemplateRef> _weaponsPrefabs;
    std::vector<Ref<ShootingModule>> _shootingModules;
    std::vector<Vec3> _enemyPositions;
    bool _atLeastOneTarget = false;
    TweenHandle _turn{};
    // Developer shortcut (a key name as input scripts write it; empty for none): a press mounts a shotgun.
    std::string _shotgunKey = "K";
    std::optional<Key> _shotgunKeyResolved;
    bool _shotgunRequested = false;
    mutable std::vector<std::optional<WeaponType>> _prefabTypes;
    mutable bool _prefabTypesRead = false;
};

} // namespace holdout
