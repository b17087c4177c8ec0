#pragma once

#include <utility>
#include <vector>

#include "engine/content/TemplateRef.h"
#include "engine/content/TypeBuilderFwd.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"
#include "framework/di/InjectedMono.h"
#include "game/base/WeaponType.h"
#include "game/base/signals/OwnedSignals.h"

namespace holdout {

class AimConstraint;
class Collider;
class IEnemy;
class Transform;
class WaitSystem;
class Weapon;
struct ActivateModules;
struct BoostPlayerWhenRevive;
struct Pause;
struct UpgradeConfig;
struct UpgradePlayerStatsByClothes;

// One weapon mount of the hero (a hand). While enabled it runs two routines: the search, which picks the
// nearest living enemy within its radius of the vertical line above the mount, and the fire, which
// shoots bursts at that target, one shot every 0.05 s, with the weapon's recoil (less the upgrades)
// between bursts. An aiming solver on the mount's object turns the weapon toward an aim point that
// glides after the target, or to the resting point when there is none.
//
// A mount takes one weapon of a type it accepts and keeps it ("unlocked"); the override flag lets it
// take exactly one replacement once every mount of the hero is full.
class ShootingModule : public InjectedMono {
    HOLDOUT_INJECTED(ShootingModule, InjectedMono)

public:
    // The design fixes the module's cadence: looks every 0.25 s while paused and every 0.1 s without a
    // target, shots of a burst 0.05 s apart, never less than 0.01 s between bursts.
    static constexpr float PausePollSeconds = 0.25f;
    static constexpr float NoTargetPollSeconds = 0.1f;
    static constexpr float BurstShotSeconds = 0.05f;
    static constexpr float MinRecoilSeconds = 0.01f;
    // The design starts the fire routine 0.1 s after a random offset of 0.1 to 0.25 s, so modules start
    // out of step.
    static constexpr float FireStartSeconds = 0.1f;
    static constexpr float MinShootRandom = 0.1f;
    static constexpr float MaxShootRandom = 0.25f;
    // The design chooses among the living targets closer than 100 units; beyond it the first hit is taken.
    static constexpr float SearchBestDistance = 100.0f;
    // The design has the aim point follow the target raised by 2 units, closing five times the frame time
    // of the gap each frame.
    static constexpr float AimHeight = 2.0f;
    static constexpr float AimFollowRate = 5.0f;
    // The design doubles the damage for 10 s after a revive, then boosts it by the revive's fraction.
    static constexpr float ReviveDoubleSeconds = 10.0f;

    static void DescribeInjection(InjectionTable<ShootingModule>& t);
    static void Describe(TypeBuilder<ShootingModule>& t);

    Weapon* GetWeapon() const;
    // The damage of one shot: the weapon's plus the upgrades, raised by the boost (truncated).
    int FullDamage() const;
    // Mounts a new weapon from `weaponTemplate`, replacing the one held (see the source for the steps).
    void CreateWeapon(const TemplateRef& weaponTemplate);
    // On: (re)starts the search and fire routines. Off: stops them and rests the aim. The solver follows.
    void EnableModule(bool value);
    void Upgrade(const UpgradeConfig& c);
    // Once every mount is full: a mount with the override flag drops it and takes one more weapon.
    void CanOverrideWeapon();
    bool ReturnIsUnlocked() const { return _isUnlocked; }
    Transform* ReturnEnemyTransform() const;
    // One shot of the mounted weapon at `enemy` (nothing without a weapon).
    void Attack(IEnemy* enemy);

    bool Accepts(WeaponType type) const;
    const std::vector<WeaponType>& WeaponTypes() const { return _weaponTypes; }
    bool IsActive() const { return _isActive; }
    bool IsPaused() const { return _paused; }
    bool OverrideWeaponWhenAllModulesSelected() const { return _overrideWeaponWhenAllModulesSelected; }
    IEnemy* TargetEnemy() const;
    float CheckRadius() const { return _checkRadius; }
    float CheckDelay() const { return _checkDelay; }
    float ShootRandom() const { return _shootRandom; }
    float UpgradedRecoil() const { return _upgradedRecoil; }
    int UpgradedDamage() const { return _upgradedDamage; }
    int BulletsPerShoot() const { return _bulletsPerShoot; }
    float DamageBoostProcent() const { return _damageBoostProcent; }
    // The pause between bursts the mounted weapon gets now; none without a weapon.
    float BurstPause() const;
    // The point the solver aims at (created at start when the mount has a solver).
    Transform* IkTransform() const;
    Transform* IkTargetTransform() const;
    AimConstraint* AimIK() const;
    bool IsSearching() const;
    bool IsFiring() const;

    // Editor values, for a mount built in code; set before it wakes.
    void SetWeaponTypes(std::vector<WeaponType> types) { _weaponTypes = std::move(types); }
    void SetIsActive(bool value) { _isActive = value; }
    void SetIsUnlocked(bool value) { _isUnlocked = value; }
    void SetOverrideWeaponWhenAllModulesSelected(bool value) { _overrideWeaponWhenAllModulesSelected = value; }
    void SetCheckRadius(float radius) { _checkRadius = radius; }
    void SetCheckDelay(float seconds) { _checkDelay = seconds; }
    void SetWeaponPosition(Transform* at);
    void SetIkPlaceHolder(Transform* at);

    void Update() override;

protected:
    void OnSyncStart() override;
    void OnDestroy() override;

private:
    Routine CheckRadiusRoutine();
    Routine ShootRoutine();
    // The target among `hits`, or null when none of them is tagged and solid.
    Collider* ChooseTarget();
    void ClearTarget();
    void AimAt(Transform* target, bool solverOn);
    void StopRoutines();
    // The revive's double damage gives way to `boost` after ReviveDoubleSeconds (without the wait service).
    Routine LowerBoostLater(float boost);
    void SetSolverEnabled(bool value);

    void OnUpgradePlayerStatsByClothes(const UpgradePlayerStatsByClothes& signal);
    void OnPause(Pause signal);
    void OnActivateModules(const ActivateModules& signal);
    void OnBoostPlayerWhenRevive(const BoostPlayerWhenRevive& signal);
    void OnFinish(const records::FinishLevelHandler::FinishSignal& signal);

    std::vector<WeaponType> _weaponTypes;
    bool _isActive = false;
    bool _isUnlocked = false;
    bool _overrideWeaponWhenAllModulesSelected = false;
    float _checkRadius = 10.0f;
    float _checkDelay = 0.2f;
    Ref<Transform> _weaponPosition;
    Ref<Transform> _ikPlaceHolder;
    Ref<AimConstraint> _aimIK;
    Ref<WaitSystem> _waitSystem;

    Ref<Weapon> _weapon;
    Ref<IEnemy> _targetEnemy;
    Ref<Transform> _ikTransform;
    Ref<Transform> _ikTargetTransform;
    RoutineHandle _checkRadiusRoutine{};
    RoutineHandle _shootRoutine{};
    RoutineHandle _boostRoutine{};
    float _shootRandom = MinShootRandom;
    float _upgradedRecoil = 0.0f;
    int _upgradedDamage = 0;
    int _bulletsPerShoot = 1;
    float _damageBoostProcent = 0.0f;
    bool _paused = false;
    std::vector<Collider*> _hits;
};

} // namespace holdout
