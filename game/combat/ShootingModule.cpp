/*
 * Keeps one mounted weapon firing at the enemy its search has picked. Two routines share
 * _targetEnemy: CheckRadiusRoutine writes it after each search, and ShootRoutine reads it anew for
 * each shot and clears it once the enemy has died. The search also sets the transform that Update
 * makes the aim point glide after. EnableModule starts and stops the pair, called by CreateWeapon
 * and by the ActivateModules signal. Upgrades, clothes and the revive boost only change stored
 * values, which the running routines pick up as they go.
 */
#include "game/combat/ShootingModule.h"

#include <algorithm>

#include "engine/animation/AimConstraint.h"
#include "engine/content/TypeBuilder.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/routine/Wait.h"
#include "framework/waits/WaitSystem.h"
#include "game/base/IEnemy.h"
#include "game/base/UpgradeConfig.h"
#include "game/base/signals/CombatSignals.h"
#include "game/base/signals/FlowSignals.h"
#include "game/combat/Weapon.h"

namespace holdout {
namespace {

constexpr const char* EnemyTag = "Enemy";

// The collider may sit on a part of the enemy's body, so the lookup goes up through the parents.
// It gives null when none of them is an enemy.
IEnemy* EnemyOf(const Collider& collider) {
    return collider.GetGameObject().GetComponentInParent<IEnemy>();
}

} // namespace

void ShootingModule::DescribeInjection(InjectionTable<ShootingModule>& t) {
    t.In(&ShootingModule::_waitSystem)
        .Get(&ShootingModule::_aimIK)
        .Sub(&ShootingModule::OnUpgradePlayerStatsByClothes)
        .Sub(&ShootingModule::OnPause)
        .Sub(&ShootingModule::OnActivateModules)
        .Sub(&ShootingModule::OnBoostPlayerWhenRevive)
        .Sub(&ShootingModule::OnFinish);
}

void ShootingModule::Describe(TypeBuilder<ShootingModule>& t) {
    t.Field("_weaponTypes", &ShootingModule::_weaponTypes);
    t.Field("_isActive", &ShootingModule::_isActive);
    t.Field("_isUnlocked", &ShootingModule::_isUnlocked);
    t.Field("_overrideWeaponWhenAllModulesSelected", &ShootingModule::_overrideWeaponWhenAllModulesSelected);
    t.Field("_checkRadius", &ShootingModule::_checkRadius).Required().Min(0.0);
    t.Field("_checkDelay", &ShootingModule::_checkDelay).Required().Min(0.0);
    t.Field("_weaponPosition", &ShootingModule::_weaponPosition).Required();
    t.Field("_ikPlaceHolder", &ShootingModule::_ikPlaceHolder);
}

Weapon* ShootingModule::GetWeapon() const {
    return _weapon.Get();
}

IEnemy* ShootingModule::TargetEnemy() const {
    return _targetEnemy.Get();
}

Transform* ShootingModule::IkTransform() const {
    return _ikTransform.Get();
}

Transform* ShootingModule::IkTargetTransform() const {
    return _ikTargetTransform.Get();
}

AimConstraint* ShootingModule::AimIK() const {
    return _aimIK.Get();
}

bool ShootingModule::IsSearching() const {
    return IsRoutineRunning(_checkRadiusRoutine);
}

bool ShootingModule::IsFiring() const {
    return IsRoutineRunning(_shootRoutine);
}

void ShootingModule::SetWeaponPosition(Transform* at) {
    _weaponPosition = at;
}

void ShootingModule::SetIkPlaceHolder(Transform* at) {
    _ikPlaceHolder = at;
}

bool ShootingModule::Accepts(WeaponType type) const {
    return std::find(_weaponTypes.begin(), _weaponTypes.end(), type) != _weaponTypes.end();
}

// With a weapon of 10, upgrades of 3 and a boost of 0.25, this is 1.25 * 13 = 16.25, cut to 16.
// Right after a revive the boost is 1, which gives 26. Without a weapon only the upgrades count.
int ShootingModule::FullDamage() const {
    const Weapon* weapon = _weapon.Get();
    const int base = (weapon != nullptr ? weapon->Damage() : 0) + _upgradedDamage;
    if (_damageBoostProcent == 0.0f) {
        return base;
    }
    return static_cast<int>((1.0f + _damageBoostProcent) * static_cast<float>(base));
}

// Upgrades shorten the pause: a recoil of 1.0 less 0.4 gives 0.6 s. When they exceed the recoil
// the result would be negative, and MinRecoilSeconds is used instead.
float ShootingModule::BurstPause() const {
    const Weapon* weapon = _weapon.Get();
    const float pause = (weapon != nullptr ? weapon->Recoil() : 0.0f) - _upgradedRecoil;
    return pause < 0.0f ? MinRecoilSeconds : pause;
}

Transform* ShootingModule::ReturnEnemyTransform() const {
    IEnemy* enemy = _targetEnemy.Get();
    return enemy != nullptr ? &enemy->EnemyTransform() : nullptr;
}

// The enemy can be null when the search clears the target in the middle of a burst, and it goes to
// DamageEnemy as it is.
void ShootingModule::Attack(IEnemy* enemy) {
    if (Weapon* weapon = _weapon.Get()) {
        weapon->DamageEnemy(enemy, FullDamage());
    }
}

void ShootingModule::CreateWeapon(const TemplateRef& weaponTemplate) {
    if (weaponTemplate.IsEmpty()) {
        return;
    }
    if (Weapon* old = _weapon.Get()) {
        GetScene().Destroy(old->GetGameObject());
        _weapon.Reset();
    }
    const Transform* at = _weaponPosition.Get();
    if (at == nullptr) {
        at = &GetTransform();
    }
    // The weapon takes the anchor's position and rotation but becomes its sibling, because it is
    // given the anchor's parent. The anchor is the mount itself when no weapon position is set.
    GameObject& made = weaponTemplate.Instantiate(GetScene(), at->Position(), at->Rotation(), at->Parent());
    auto* weapon = made.GetComponent<Weapon>();
    if (weapon == nullptr) {
        Log::Error("ShootingModule '{}': template '{}' has no Weapon", GetGameObject().Name(), weaponTemplate.Name());
        GetScene().Destroy(made);
        return;
    }
    _weapon = weapon;
    // Both flags matter beyond this call: Update moves the aim point only while _isActive is set,
    // and OnActivateModules ignores a mount that is not unlocked.
    _isActive = true;
    _isUnlocked = true;
    EnableModule(true);
    if (AimConstraint* solver = _aimIK.Get()) {
        // The solver has to be pointed at each new weapon, since the one it turned before has been
        // destroyed. What it aims at stays the mount's own aim point.
        solver->SetAimedTransform(&made.GetTransform());
        solver->SetTarget(_ikTransform.Get());
    }
    // Comes before AcquireBuff is fired, so the weapon is already open to buffs when the answer
    // arrives.
    weapon->CanReceiveBuffs(true);
    if (SignalBus* bus = _signalBus.Get()) {
        bus->Fire(WeaponCreated{});
        // The buff manager answers with its list, so the new weapon carries every buff won so far.
        bus->Fire(AcquireBuff{});
    }
}

void ShootingModule::EnableModule(bool value) {
    // Stopping first makes a repeated enable a restart. Without it a second pair of routines would
    // run beside the first and double the fire.
    StopRoutines();
    if (value) {
        _checkRadiusRoutine = StartRoutine(CheckRadiusRoutine());
        _shootRoutine = StartRoutine(ShootRoutine());
    } else if (AimConstraint* solver = _aimIK.Get()) {
        solver->SetTarget(_ikTransform.Get());
    }
    SetSolverEnabled(value);
}

// Everything adds up over repeated upgrades. ReloadTime is later subtracted from the recoil, so a
// positive value makes the bursts come faster.
void ShootingModule::Upgrade(const UpgradeConfig& c) {
    _upgradedRecoil += c.ReloadTime;
    _upgradedDamage += c.Damage;
    _bulletsPerShoot += c.BulletsPerShoot;
    _checkRadius += c.ShootingRange;
}

// Works once, as the flag is cleared on first use. The old weapon stays and its routines keep
// running until CreateWeapon replaces it; until then OnActivateModules passes this mount by.
void ShootingModule::CanOverrideWeapon() {
    if (_overrideWeaponWhenAllModulesSelected) {
        _overrideWeaponWhenAllModulesSelected = false;
        _isUnlocked = false;
    }
}

void ShootingModule::OnSyncStart() {
    _shootRandom = GetEngine().GetRandom().Range(MinShootRandom, MaxShootRandom);
    // Without a solver no aim point is made, and Update then returns early. Searching and firing
    // do not depend on either.
    if (_aimIK.Get() == nullptr) {
        return;
    }
    const Transform* rest = _ikPlaceHolder.Get();
    GameObject& point = GetScene().CreateGameObject(GetGameObject().Name() + " aim point");
    point.GetTransform().SetPosition(rest != nullptr ? rest->Position() : GetTransform().Position());
    _ikTransform = &point.GetTransform();
    _ikTargetTransform = _ikPlaceHolder;
    SetSolverEnabled(_isUnlocked);
}

void ShootingModule::OnDestroy() {
    // The aim point is a game object of its own, created in OnSyncStart, so the mount has to
    // remove it from the scene.
    if (Transform* point = _ikTransform.Get()) {
        GetScene().Destroy(point->GetGameObject());
    }
    InjectedMono::OnDestroy();
}

void ShootingModule::Update() {
    Transform* point = _ikTransform.Get();
    const Transform* follow = _ikTargetTransform.Get();
    if (_aimIK.Get() == nullptr || !_isActive || point == nullptr || follow == nullptr) {
        return;
    }
    // A frame of 0.02 s gives a step of 0.1, so a gap of 3 units shrinks to 2.7. The clamp matters
    // for frames longer than 0.2 s, where the point would otherwise shoot past its goal.
    const float step = std::clamp(GetTime().DeltaTime() * AimFollowRate, 0.0f, 1.0f);
    const Vec3 goal = follow->Position() + Vec3(0.0f, AimHeight, 0.0f);
    point->SetPosition(math::Lerp(point->Position(), goal, step));
}

Routine ShootingModule::CheckRadiusRoutine() {
    // Each path through this loop has to wait, or the coroutine would never hand control back.
    // During a pause the last target is kept; with nothing in range the search repeats every
    // frame, and with a hit it rests for _checkDelay.
    while (true) {
        if (_paused) {
            co_await Wait::Seconds(PausePollSeconds);
            continue;
        }
        Collider* hit = ChooseTarget();
        if (hit == nullptr) {
            _targetEnemy.Reset();
            AimAt(_ikPlaceHolder.Get(), false);
            co_await Wait::NextFrame();
            continue;
        }
        // What is needed from the raw collider pointer is taken before the wait, since the
        // collider may be gone afterwards.
        _targetEnemy = EnemyOf(*hit);
        AimAt(&hit->GetGameObject().GetTransform(), true);
        co_await Wait::Seconds(_checkDelay);
    }
}

Routine ShootingModule::ShootRoutine() {
    // The first shot can come 0.2 to 0.35 s after the start, and each restart by EnableModule
    // waits again.
    co_await Wait::Seconds(_shootRandom + FireStartSeconds);
    while (true) {
        if (_paused) {
            co_await Wait::Seconds(PausePollSeconds);
            continue;
        }
        IEnemy* target = _targetEnemy.Get();
        if (target == nullptr) {
            co_await Wait::Seconds(NoTargetPollSeconds);
            continue;
        }
        if (target->Died()) {
            // No wait is needed here: the next pass finds either the pause or an empty target, and
            // both of those wait.
            _targetEnemy.Reset();
            continue;
        }
        // The search may change or clear the target between the shots of a burst; each shot takes the
        // target as it is then.
        for (int shot = 0; shot < _bulletsPerShoot; ++shot) {
            Attack(_targetEnemy.Get());
            co_await Wait::Seconds(BurstShotSeconds);
        }
        // The last shot is also followed by BurstShotSeconds, so the two waits add up. Three
        // bullets and a pause of 0.4 s give shots at 0, 0.05 and 0.1 s, and the next burst at 0.55
        // s.
        co_await Wait::Seconds(BurstPause());
    }
}

Collider* ShootingModule::ChooseTarget() {
    auto* physics = GetEngine().GetSystem<PhysicsWorld>();
    if (physics == nullptr) {
        return nullptr;
    }
    const Vec3 origin = GetTransform().Position();
    // The cylinder limits only the horizontal distance, while the choice below compares full
    // distances, height included.
    physics->OverlapVerticalCylinder(origin, _checkRadius, _hits);
    std::erase_if(_hits, [](const Collider* c) { return c->IsTrigger() || c->GetGameObject().Tag() != EnemyTag; });
    if (_hits.empty()) {
        return nullptr;
    }
    float best = SearchBestDistance;
    // Index 0 is also the answer when no hit passes the tests below, so a list that is not empty
    // always yields a collider.
    std::size_t chosen = 0;
    for (std::size_t i = 0; i < _hits.size(); ++i) {
        // Only a nearer hit can win, so the enemy lookup (a walk up the hierarchy) waits for that.
        const float distance = glm::distance(origin, _hits[i]->GetTransform().Position());
        // Written as a negation so that a distance that is not a number is skipped as well. On
        // equal distances the earlier hit stays.
        if (!(distance < best)) {
            continue;
        }
        const IEnemy* enemy = EnemyOf(*_hits[i]);
        if (enemy == nullptr || enemy->Died()) {
            continue;
        }
        // Lowered only after the enemy has proved to be alive. With hits at 12, 3 and 7, where the
        // one at 3 is dead, best goes from 100 to 12 and then to 7; the dead one does not shut out
        // the last.
        best = distance;
        chosen = i;
    }
    return _hits[chosen];
}

// Only changes what the aim point follows; the point itself glides there in Update, so the weapon
// does not snap to a new target.
void ShootingModule::AimAt(Transform* target, bool solverOn) {
    _ikTargetTransform = target;
    SetSolverEnabled(solverOn);
}

// The boost timer is left alone, so switching the module off does not cut a revive's double damage
// short or prolong it.
void ShootingModule::StopRoutines() {
    StopRoutine(_checkRadiusRoutine);
    StopRoutine(_shootRoutine);
    _checkRadiusRoutine = {};
    _shootRoutine = {};
}

void ShootingModule::SetSolverEnabled(bool value) {
    if (AimConstraint* solver = _aimIK.Get()) {
        solver->SetEnabled(value);
    }
}

void ShootingModule::OnUpgradePlayerStatsByClothes(const UpgradePlayerStatsByClothes& signal) {
    // Added, not assigned, because the hero announces the skin's and the clothes' figures in
    // separate signals and both have to count.
    _upgradedDamage += signal.Damage;
}

// The routines read this flag at the top of a pass, so a burst already begun is finished, and work
// resumes up to 0.25 s after the pause ends.
void ShootingModule::OnPause(Pause signal) {
    _paused = signal.value;
}

void ShootingModule::OnActivateModules(const ActivateModules& signal) {
    if (_isUnlocked) {
        _isActive = signal.value;
        EnableModule(signal.value);
    }
}

void ShootingModule::OnBoostPlayerWhenRevive(const BoostPlayerWhenRevive& signal) {
    // A boost of 1 makes FullDamage multiply by 2. The signal's own fraction replaces it later, so
    // 0.25 leaves a factor of 1.25.
    _damageBoostProcent = 1.0f;
    // Copied now because the signal is only a reference, and the value is needed ten seconds
    // later.
    const float boost = signal.BoostProcent;
    WaitSystem* waits = _waitSystem.Get();
    // A second revive within the double-damage time starts it afresh.
    if (waits != nullptr) {
        waits->StopRoutine(_boostRoutine);
        _boostRoutine =
            waits->WaitRoutine(ReviveDoubleSeconds, Ref<Object>(this), [this, boost] { _damageBoostProcent = boost; });
    } else {
        StopRoutine(_boostRoutine);
        _boostRoutine = StartRoutine(LowerBoostLater(boost));
    }
}

Routine ShootingModule::LowerBoostLater(float boost) {
    co_await Wait::Seconds(ReviveDoubleSeconds);
    _damageBoostProcent = boost;
}

void ShootingModule::OnFinish(const records::FinishLevelHandler::FinishSignal& /*signal*/) {
    GetGameObject().SetActive(false);
}

} // namespace holdout
