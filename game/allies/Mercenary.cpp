/*
 * Runs a soldier as a routine that alternates between two state objects, patrol and attack. Begin
 * arms the soldier once and starts StateManager, which enters a state, waits, lets it act until it
 * reports it is finished, then leaves it and switches. Pauses, upgrades and damage arrive from
 * outside that routine and act on the same current state. Death, the run to the helicopter and the
 * end of the stage all break the loop through LeaveState. The pause hook holds a raw pointer into
 * the current attack, so it must be cleared whenever that attack is dropped.
 */
#include "game/allies/Mercenary.h"

#include <utility>

#include "engine/animation/Animator.h"
#include "engine/content/BuildContext.h"
#include "engine/content/TypeBuilder.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/SphereCollider.h"
#include "engine/routine/Wait.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "framework/waits/WaitSystem.h"
#include "game/allies/MercenaryAttack.h"
#include "game/allies/MercenaryPatrol.h"
#include "game/base/AIPrefabByType.h"
#include "game/base/DeveloperKey.h"
#include "game/base/IGameController.h"
#include "game/base/signals/AllySignals.h"
#include "game/base/signals/CombatSignals.h"
#include "game/base/signals/FlowSignals.h"
#include "game/combat/HealthBar.h"
#include "game/combat/Weapon.h"

namespace holdout {

void Mercenary::DescribeInjection(InjectionTable<Mercenary>& t) {
    // Signals are subscribed by hand once the soldier is armed (see Begin): an upgrade total heard before
    // that would be undone by the start setting the health from the base.
    t.In(&Mercenary::_waitSystem)
        .InInterface(&Mercenary::_gameController)
        .Get(&Mercenary::_agent)
        .Get(&Mercenary::_animator);
}

void Mercenary::Describe(TypeBuilder<Mercenary>& t) {
    t.Field("_type", &Mercenary::_typeName);
    t.Field("_objIndex", &Mercenary::_objIndex).Min(0.0);
    t.Field("_priority", &Mercenary::_priority);
    // The base maximum; soldier upgrades add to it.
    t.Field("_maxHealth", &Mercenary::_maxHealth).Required().Min(1.0);
    t.Field("_data", &Mercenary::_data).Required();
    t.Field("_weaponParent", &Mercenary::_weaponParent);
    t.Field("_healthBar", &Mercenary::_healthBar);
    // Only its radius is read: the reach of the enemy search.
    t.Field("_range", &Mercenary::_range).Required();
    t.Field("_damageKey", &Mercenary::_damageKey);
    t.Check([](Mercenary& soldier, BuildContext& context) {
        // Both names are checked before returning, so a soldier with a bad key and a bad type
        // reports the two errors in one go.
        bool fine = developerkey::CheckName(soldier._damageKey, "_damageKey", context);
        if (const std::optional<AIType> type = AIPrefabByType::TypeFromName(soldier._typeName)) {
            soldier._type = *type;
        } else {
            context.Error("_type", "'" + soldier._typeName +
                                       "' is not an ally kind (Soldier, Constructor, Bomber, "
                                       "Doctor, Null)");
            fine = false;
        }
        return fine;
    });
}

Mercenary::Mercenary() = default;
Mercenary::~Mercenary() = default;

Vec3 Mercenary::Position() const {
    return GetTransform().Position();
}

Weapon* Mercenary::GetWeapon() const {
    return _weapon.Get();
}
HealthBar* Mercenary::GetHealthBar() const {
    return _healthBar.Get();
}
NavAgent* Mercenary::GetAgent() const {
    return _agent.Get();
}

float Mercenary::EnemyCheckingRange() const {
    const SphereCollider* range = _range.Get();
    // Without a range the search reach is zero.
    return range != nullptr ? range->Radius() : 0.0f;
}

// RunToHeli and OnFinishLevel use this to tell a soldier still in its patrol and attack loop from
// one that has died or already left it.
bool Mercenary::StateManagerRunning() const {
    return _stateManager && IsRoutineRunning(_stateManager);
}

Routine Mercenary::OnSyncLastCallRoutine() {
    // Begin runs a frame later; until then Update does nothing.
    co_await Wait::NextFrame();
    Begin();
}

void Mercenary::Begin() {
    // Arms the soldier at most once, and not at all if it died during the frame of waiting.
    if (_begun || _dead) {
        return;
    }
    _begun = true;
    _damageKeyResolved = developerkey::Resolve(_damageKey);
    // The grace starts counting now, not at creation; the flag itself has been set since then.
    _spawnGrace = true;
    if (_waitSystem) {
        _waitSystem->WaitRoutine(SpawnInvincibleSeconds, *this, &Mercenary::EndSpawnGrace);
    } else {
        Log::Warning("Mercenary '{}' has no WaitSystem; its spawn invincibility never ends", GetGameObject().Name());
    }
    _initialHealth = _maxHealth;
    _health = _maxHealth;
    if (SignalBus* bus = _signalBus.Get()) {
        bus->Sub(*this, &Mercenary::OnPause).Sub(*this, &Mercenary::OnUpdateSoldiers);
    }
    CreateWeapon();
    if (HealthBar* bar = GetHealthBar()) {
        bar->SetMaxValue(_maxHealth);
        bar->Show();
    }
    _stateManager = StartRoutine(StateManager());
    // These two are joined last because their handlers look for a running state loop. A
    // WaitForPartners heard earlier would find none, and RunToHeli would return without sending
    // the soldier off.
    if (SignalBus* bus = _signalBus.Get()) {
        bus->Sub(*this, &Mercenary::OnWaitForPartners).Sub(*this, &Mercenary::OnFinishLevel);
        // One flag stands for all four subscriptions, as they are made within this same call.
        // OnDestroy removes them together on the strength of it.
        _subscribed = true;
    }
}

void Mercenary::OnDestroy() {
    if (SignalBus* bus = _signalBus.Get(); bus != nullptr && _subscribed) {
        bus->UnSub(*this, &Mercenary::OnPause)
            .UnSub(*this, &Mercenary::OnUpdateSoldiers)
            .UnSub(*this, &Mercenary::OnWaitForPartners)
            .UnSub(*this, &Mercenary::OnFinishLevel);
    }
    // The attack routine lives on the shared runner; the state stops it as it goes.
    _onPauseCallBack = nullptr;
    // Released after the hook, which points into it, and before the base class tears down.
    _state.reset();
    InjectedMono::OnDestroy();
}

void Mercenary::EndSpawnGrace() {
    _spawnGrace = false;
}

void Mercenary::CreateWeapon() {
    if (!_data || !_data->Weapon) {
        Log::Warning("Mercenary '{}' has no weapon template; it will not hurt anything", GetGameObject().Name());
        return;
    }
    Transform* mount = _weaponParent.Get();
    // With no mount given, the weapon hangs from the soldier itself.
    if (mount == nullptr) {
        mount = &GetTransform();
    }
    GameObject& made = _data->Weapon.Instantiate(GetScene(), mount);
    // The template's own offset and rotation are dropped, so the weapon sits exactly on its mount.
    made.GetTransform().SetLocalPosition(Vec3(0.0f));
    made.GetTransform().SetLocalRotation(Quat(1.0f, 0.0f, 0.0f, 0.0f));
    auto* weapon = made.GetComponent<Weapon>();
    if (weapon == nullptr) {
        Log::Error("Mercenary '{}': weapon template '{}' has no Weapon", GetGameObject().Name(), _data->Weapon.Name());
        // The instance is removed so that no useless object stays attached, and _weapon stays
        // empty as it does when there is no template.
        GetScene().Destroy(made);
        return;
    }
    _weapon = weapon;
}

// Built afresh on each state entry, so a target that changed in the meantime is picked up by the
// next state. With no controller or target the soldier's own position stands in for the house.
MercenaryDataNeeded Mercenary::DataNeeded() {
    Vec3 house = GetTransform().Position();
    if (const IGameController* controller = _gameController.Get()) {
        if (const Transform* target = controller->ReturnCurrentTargetPos()) {
            house = target->Position();
        }
    }
    return MercenaryDataNeeded{.housePosition = house,
                               .patrolRange = PatrolRange,
                               .aiPath = _agent,
                               .animator = _animator,
                               .weapon = _weapon,
                               .enemyCheckingRange = EnemyCheckingRange(),
                               .owner = Ref<Behaviour>(this)};
}

Routine Mercenary::StateManager() {
    _state = std::make_unique<MercenaryPatrol>();
    _onPauseCallBack = nullptr;
    bool first = true;
    for (;;) {
        // A pause holds the loop only here, before a state is entered. A state already acting is
        // held through OnPause instead: by the agent for a patrol, by the hook for an attack.
        while (_pause) {
            co_await Wait::Seconds(PauseRetrySeconds);
        }
        _state->OnEnterState(DataNeeded());
        // A new state object knows nothing of earlier upgrades, so the current damage bonus is
        // handed over on every entry.
        _state->UpdateParameters(UpdatedParameters{.additionalWeaponDamage = _additionalDamage});
        co_await Wait::Seconds(first ? FirstEntrySeconds : LaterEntrySeconds);
        first = false;
        _state->OnAction(GetTransform().Position(), [this](Transform& target) { LookAtTarget(target); });
        // The state signals its end through this flag, polled once a frame. LeaveState can also
        // stop the routine during one of these waits.
        while (!_state->ActionFinished()) {
            co_await Wait::NextFrame();
        }
        // Must come before SwitchState, which replaces and so destroys this state.
        _state->OnExitState();
        SwitchState();
    }
}

void Mercenary::SwitchState() {
    if (dynamic_cast<MercenaryPatrol*>(_state.get()) != nullptr) {
        auto attack = std::make_unique<MercenaryAttack>();
        MercenaryAttack* hook = attack.get();
        // A soldier paused between states starts its shooting paused too.
        hook->SetPause(_pause);
        // Moving the unique_ptr on the next line does not move the attack itself, so the captured
        // pointer stays good for as long as _state owns it.
        _onPauseCallBack = [hook](bool value) { hook->SetPause(value); };
        _state = std::move(attack);
    } else {
        // The hook belonged to the attack being dropped; it must not outlive it.
        _onPauseCallBack = nullptr;
        _state = std::make_unique<MercenaryPatrol>();
    }
}

void Mercenary::LeaveState() {
    if (_stateManager) {
        // The routine is stopped before the state is released, because StateManager uses _state
        // after its waits without testing it for null.
        StopRoutine(_stateManager);
        _stateManager = {};
    }
    if (_state) {
        _state->OnExitState();
        _state.reset();
    }
    _onPauseCallBack = nullptr;
}

void Mercenary::LookAtTarget(Transform& target) {
    const Vec3 position = GetTransform().Position();
    const Vec3 target3 = target.Position();
    // The target is taken at the soldier's own height so the body turns without tilting: from (0,
    // 0, 0) a target at (3, 2, 4) is faced as (3, 0, 4). A target straight above or below gives no
    // direction, hence the early return.
    const Vec3 facing{target3.x, position.y, target3.z};
    if (facing == position) {
        return;
    }
    if (GetEngine().GetSystem<TweenManager>() != nullptr) {
        Tweens::LookAt(GetEngine(), GetTransform(), facing, TurnSeconds);
    } else {
        GetTransform().LookAt(facing);
    }
}

void Mercenary::Update() {
    if (!_begun) {
        return;
    }
    if (developerkey::WentDown(GetInput(), _damageKeyResolved)) {
        TakeDamage(DeveloperKeyDamage);
    }
    // Catches a pause already in force when the soldier begins, whose signal went out before it
    // subscribed. The _pause test keeps this from repeating on each frame.
    if (_gameController && _gameController->IsOnPause() && !_pause && !_dead) {
        OnPause(Pause{.value = true});
    }
    Animator* animator = _animator.Get();
    const NavAgent* agent = _agent.Get();
    if (animator != nullptr && agent != nullptr) {
        // A disabled agent counts as standing still, whatever speed it last had.
        animator->SetFloat(RunFloat, agent->Enabled() ? agent->Speed() : 0.0f);
    }
}

void Mercenary::OnPause(Pause signal) {
    const bool value = signal.value;
    // Only a patrolling soldier has its agent switched here; in an attack the agent is left as it
    // is. After LeaveState there is no state, the cast gives null, and the agent is again left
    // alone.
    if (dynamic_cast<MercenaryPatrol*>(_state.get()) != nullptr && !_dead) {
        if (NavAgent* agent = _agent.Get()) {
            agent->SetEnabled(!value);
        }
    }
    Animator* animator = _animator.Get();
    if (value) {
        if (animator != nullptr) {
            animator->SetSpeed(0.0f);
        }
        _pause = true;
        if (_onPauseCallBack) {
            _onPauseCallBack(true);
        }
    } else {
        if (_onPauseCallBack) {
            _onPauseCallBack(false);
        }
        _pause = false;
        if (animator != nullptr) {
            animator->SetSpeed(1.0f);
        }
    }
}

void Mercenary::OnUpdateSoldiers(const UpdateSoldiers& signal) {
    UpdateStats(signal);
}

void Mercenary::UpdateStats(const UpdateSoldiers& s) {
    _additionalHealth = s.additionalHealth;
    _additionalDamage = s.additionalDamage;
    // The signal carries totals, not increments, so the sum starts from the base each time: with a
    // base of 100, totals of 20 and then 50 give 120 and then 150, not 170.
    _maxHealth = _initialHealth + _additionalHealth;
    if (HealthBar* bar = GetHealthBar()) {
        bar->SetMaxValue(_maxHealth);
    }
    // Without a reheal the current health is kept, so 80 of 100 becomes 80 of 120.
    if (s.reheal && !_dead) {
        _health = _maxHealth;
    }
    // A new maximum fills the bar; it must go on showing what the soldier has.
    RefreshBar();
    // The running state gets the new damage at once; states entered later receive it from
    // StateManager.
    if (_state) {
        _state->UpdateParameters(UpdatedParameters{.additionalWeaponDamage = _additionalDamage});
    }
}

void Mercenary::SetHealth(float value) {
    // Stored as given, with no clamp and no death check; death follows from TakeDamage.
    _health = value;
    RefreshBar();
}

void Mercenary::RefreshBar() {
    if (HealthBar* bar = GetHealthBar()) {
        bar->UpdateValue(_health);
    }
}

void Mercenary::TakeDamage(float value) {
    // Turning away the dead also keeps a later hit from running Die again and scheduling a second
    // removal.
    if (IsInvincible() || _dead) {
        return;
    }
    SetHealth(_health - value);
    if (_health <= 0.0f) {
        Die();
    }
}

void Mercenary::Die() {
    _dead = true;
    _invincible = true;
    // This ends the state loop, so its handle is cleared next and LeaveState has only the state
    // itself left to exit and release.
    StopAllRoutines();
    _stateManager = {};
    LeaveState();
    if (Animator* animator = _animator.Get()) {
        animator->SetTrigger(DieTrigger);
    }
    if (HealthBar* bar = GetHealthBar()) {
        bar->Hide();
    }
    // The removal is delayed so that the death animation can be seen.
    GetScene().Destroy(GetGameObject(), RemoveAfterDeathSeconds);
}

void Mercenary::OnWaitForPartners(const WaitForPartners& signal) {
    RunToHeli(signal.HeliPosition);
}

void Mercenary::RunToHeli(Vec3 heliPosition) {
    // Set before the check below, so a soldier that is not in its state loop becomes invincible
    // too. A repeated signal goes no further than that check, because the first one ended the
    // loop, and the walk is not restarted.
    _invincible = true;
    if (!StateManagerRunning()) {
        return;
    }
    LeaveState();
    NavAgent* agent = _agent.Get();
    if (agent != nullptr) {
        // A pause may have left the agent disabled, so it is switched on before it is given a
        // destination.
        agent->SetEnabled(true);
    }
    if (Animator* animator = _animator.Get()) {
        animator->SetEnabled(true);
        animator->SetTrigger(RunningTrigger);
    }
    if (agent == nullptr || !agent->SetDestination(heliPosition)) {
        // Nowhere to walk: left standing, it would keep the helicopter waiting for good.
        Log::Warning("Mercenary '{}' cannot walk to the helicopter at ({}, {}, {}); it boards where it stands",
                     GetGameObject().Name(), heliPosition.x, heliPosition.y, heliPosition.z);
        Arrive();
        return;
    }
    StartRoutine(HeliArrivalCheck());
}

Routine Mercenary::HeliArrivalCheck() {
    // The remaining distance is not read until this wait is over, so arrival cannot be declared
    // the moment the walk starts. An agent lost on the way counts as arrived, which keeps the loop
    // from running on.
    co_await Wait::Seconds(HeliFirstCheckSeconds);
    for (;;) {
        const NavAgent* agent = _agent.Get();
        if (agent == nullptr || agent->RemainingDistance() <= HeliArrivalDistance) {
            break;
        }
        co_await Wait::Seconds(HeliCheckSeconds);
    }
    Arrive();
}

void Mercenary::Arrive() {
    _arrivedAtHeli = true;
    // Once the stage is over the soldier stays in view for the end of the scene.
    if (!_finished) {
        // Comes before the signal: the helicopter counts soldiers still on their way and takes
        // switched-off ones as aboard, so in the other order this soldier would still be counted
        // as missing.
        GetGameObject().SetActive(false);
    }
    if (SignalBus* bus = _signalBus.Get()) {
        bus->Fire(CheckIfArrivedAllPartners{});
    }
}

void Mercenary::OnFinishLevel(const records::FinishLevelHandler::FinishSignal& /*signal*/) {
    // Set even when the loop has already ended, since Arrive reads it. A soldier already walking
    // to the helicopter keeps walking and reports its arrival, but stays visible.
    _finished = true;
    if (StateManagerRunning()) {
        LeaveState();
    }
}

} // namespace holdout
