#include "game/enemies/Enemy.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "engine/animation/Animator.h"
#include "engine/content/TypeBuilder.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RandomService.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/prefs/IPreferenceStore.h"
#include "engine/routine/Wait.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "framework/waits/WaitSystem.h"
#include "game/allies/ConstructableObject.h"
#include "game/allies/ConstructableObjectsHandler.h"
#include "game/base/IDamagebleByZombies.h"
#include "game/base/IEnemySpawner.h"
#include "game/base/IGameController.h"
#include "game/base/PrefsKeys.h"
#include "game/base/signals/EnemySignals.h"
#include "game/combat/DeathZone.h"
#include "game/combat/HealthBar.h"
#include "game/economy/Jeton.h"
#include "game/economy/Resource.h"
#include "game/enemies/EnemyRules.h"

namespace holdout {
namespace {

// Rules the design fixes, not tuning: the 0.1 s turn before a strike, stopping within 0.8 of the reach,
// the rotation frozen 0.5 s after waking, the bounds watch (first after 1 s, then every 0.1 s), drops
// scattered by up to 0.5 on x and z, jetons one unit up, and two death animations.
constexpr float AttackTurnSeconds = 0.1f;
constexpr float ArrivalFactor = 0.8f;
constexpr float FreezeRotationDelay = 0.5f;
constexpr float OutOfBoundsFirstWait = 1.0f;
constexpr float OutOfBoundsPoll = 0.1f;
constexpr float DropScatter = 0.5f;
constexpr float JetonHeight = 1.0f;
constexpr int DeathAnimations = 2;

} // namespace

void Enemy::DescribeInjection(InjectionTable<Enemy>& t) {
    t.Find(&Enemy::_constructableObjectsHandler)
        .In(&Enemy::_waitSystem)
        .InInterface(&Enemy::_gameController)
        .Get(&Enemy::_agent)
        .Get(&Enemy::_collider)
        .Get(&Enemy::_animator)
        .Get(&Enemy::_rigidbody)
        .GetChild(&Enemy::_healthBar)
        .Sub(&Enemy::OnPause);
}

void Enemy::Describe(TypeBuilder<Enemy>& t) {
    // Only the kind must be given: the fighting values have playable defaults.
    t.Field("_fromScene", &Enemy::_fromScene);
    t.Field("_damage", &Enemy::_damage).Min(0.0);
    t.Field("_damageRange", &Enemy::_damageRange).Range(0.0, 100.0);
    t.Field("_health", &Enemy::_health).Range(1.0, 1000000.0);
    t.Field("_checkTargetsRange", &Enemy::_checkTargetsRange).Range(0.0, 500.0);
    t.Field("_attackDelay", &Enemy::_attackDelay).Range(0.0, 60.0);
    t.Field("_enablingDelay", &Enemy::_enablingDelay).Range(0.0, 60.0);
    t.Field("_type", &Enemy::_type).Required();
    t.Field("_resourcesOnDeath", &Enemy::_resourcesOnDeath).Range(0.0, 1000.0);
    t.Field("_healthDropProcent", &Enemy::_healthDropProcent).Range(0.0, 100.0);
    t.Field("_jetonsOnDeath", &Enemy::_jetonsOnDeath).Range(0.0, 1000.0);
    t.Field("_jetonDropProcent", &Enemy::_jetonDropProcent).Range(0.0, 100.0);
    t.Operation("CheckForEnemies", &Enemy::CheckForEnemies);
}

NavAgent* Enemy::Agent() const {
    return _agent.Get();
}
Animator* Enemy::GetAnimator() const {
    return _animator.Get();
}
RigidBody* Enemy::Body() const {
    return _rigidbody.Get();
}
HealthBar* Enemy::GetHealthBar() const {
    return _healthBar.Get();
}
IEnemySpawner* Enemy::Spawner() const {
    return _spawner.Get();
}
Transform& Enemy::EnemyTransform() {
    return GetTransform();
}

void Enemy::SetSpawner(IEnemySpawner* spawner) {
    _spawner = spawner;
}

void Enemy::SetupTargetPos(Vec3 pos) {
    _housePosition = pos;
}

void Enemy::OnSyncStart() {
    if (PrefsKeys::GetInt(GetEngine().GetPreferences(), PrefsKeys::ExtremeMode) == 1) {
        _jetonDropProcent *= 3;
    }
    if (NavAgent* agent = Agent()) {
        _normalSpeed = agent->MaxSpeed();
        _slowSpeed = _normalSpeed * 0.5f;
    }
    _maxHealth = _health;
    if (HealthBar* bar = GetHealthBar()) {
        bar->SetMaxValue(static_cast<float>(_health));
    }
    SetDormant();
}

Routine Enemy::OnSyncLastCallRoutine() {
    co_await Wait::NextFrame();
    if (_fromScene) {
        ReEnable(1.0f);
    }
}

void Enemy::SetDormant() {
    if (HealthBar* bar = GetHealthBar()) {
        bar->Hide();
    }
    if (_collider) {
        _collider->SetEnabled(false);
    }
    if (RigidBody* body = Body()) {
        body->SetKinematic(true);
    }
    if (NavAgent* agent = Agent()) {
        agent->SetEnabled(false);
    }
}

void Enemy::ReEnable(float healthMultiplier) {
    // A new life: whatever an earlier one left scheduled no longer applies.
    ++_life;
    const int life = _life;
    // A freeze does not outlive the life it slowed.
    SetIsFrozen(false);
    OnEnabling();
    if (!_waitSystem) {
        Log::Error("Enemy {} has no WaitSystem to come alive with", GetGameObject().Name());
        return;
    }
    _waitSystem->WaitRoutine(_enablingDelay, Ref<Object>(this), [this, life, healthMultiplier] {
        if (life == _life) {
            Activate(healthMultiplier);
        }
    });
}

void Enemy::Activate(float healthMultiplier) {
    StartRoutine(CheckIfOutOfBounds());
    _health = static_cast<int>(healthMultiplier * static_cast<float>(_maxHealth));
    // While the stage is paused the enemy comes alive standing: the pause keeps its agent and body.
    if (RigidBody* body = Body(); body && !_paused) {
        body->SetKinematic(false);
    }
    if (HealthBar* bar = GetHealthBar()) {
        // Each life's bar is full at that life's health, so a stronger life still shows its losses.
        bar->SetMaxValue(static_cast<float>(std::max(_health, 1)));
        bar->Show();
        bar->UpdateValue(static_cast<float>(_health));
    }
    if (_collider) {
        _collider->SetEnabled(true);
    }
    if (NavAgent* agent = Agent(); agent && !_paused) {
        agent->SetEnabled(true);
    }
    StartRoutine(CheckForTargetByPriority());
    _isDead = false;
    if (_gameController) {
        _gameController->SetEnemiesCount(_gameController->EnemiesCount() + 1);
    }
    const int life = _life;
    _waitSystem->WaitRoutine(FreezeRotationDelay, Ref<Object>(this), [this, life] {
        if (life == _life && !_isDead && Body() != nullptr) {
            Body()->SetConstraints(RigidbodyConstraints::FreezeRotation);
        }
    });
}

void Enemy::Update() {
    if (_isDead) {
        return;
    }
    if (_gameController && _gameController->IsOnPause() && !_paused) {
        OnPause(Pause{.value = true});
        return;
    }
    if (_paused) {
        return;
    }
    CheckForArrivingAtDestination();
    EnemyRules::FollowRunSpeed(GetAnimator(), Agent(), GetEngine().GetTime().DeltaTime());
}

void Enemy::OnPause(Pause signal) {
    _paused = signal.value;
    // A dead enemy stays switched off whatever the pause says; the next life switches it on.
    const bool alive = !_isDead;
    if (NavAgent* agent = Agent()) {
        agent->SetEnabled(!_paused && alive);
    }
    if (Animator* animator = GetAnimator()) {
        animator->SetSpeed(_paused ? 0.0f : 1.0f);
    }
    if (RigidBody* body = Body()) {
        body->SetKinematic(_paused || !alive);
    }
}

void Enemy::CheckForArrivingAtDestination() {
    NavAgent* agent = Agent();
    if (agent == nullptr) {
        return;
    }
    if (agent->RemainingDistance() < ArrivalFactor * _damageRange) {
        if (_canAttack) {
            agent->SetIsStopped(true);
            _canAttack = false;
            StartRoutine(AttackRoutine());
        }
    } else {
        agent->SetIsStopped(false);
    }
}

Routine Enemy::AttackRoutine() {
    if (NavAgent* agent = Agent(); agent != nullptr && agent->HasPath()) {
        const Vec3 position = GetTransform().Position();
        const Vec3 destination = agent->Destination();
        const Vec3 facing{destination.x, position.y, destination.z};
        if (GetEngine().GetSystem<TweenManager>() != nullptr) {
            Tweens::LookAt(GetEngine(), GetTransform(), facing, AttackTurnSeconds);
        } else if (facing != position) {
            GetTransform().LookAt(facing);
        }
    }
    if (Animator* animator = GetAnimator()) {
        animator->SetTrigger(AttackTrigger);
    }
    co_await Wait::Seconds(_attackDelay);
    _canAttack = true;
}

const std::vector<Collider*>& Enemy::QueryAround(float radius) {
    _hits.clear();
    if (auto* world = GetEngine().GetSystem<PhysicsWorld>()) {
        world->OverlapVerticalCylinder(GetTransform().Position(), radius, _hits, MaxSearchHits,
                                       EnemyRules::SearchLayers(*world));
    }
    return _hits;
}

void Enemy::CheckForEnemies() {
    if (_isDead) {
        return;
    }
    std::vector<Ref<IDamagebleByZombies>> inReach;
    for (Collider* collider : QueryAround(_damageRange)) {
        if (collider->IsTrigger()) {
            continue;
        }
        if (auto* target = collider->GetGameObject().GetComponent<IDamagebleByZombies>()) {
            inReach.emplace_back(target);
        }
    }
    AttackEnemies(inReach);
}

void Enemy::AttackEnemies(const std::vector<Ref<IDamagebleByZombies>>& damageableColliders) {
    for (const Ref<IDamagebleByZombies>& target : damageableColliders) {
        if (target) {
            target->TakeDamage(_damage);
        }
    }
}

Vec3 Enemy::ChooseTarget() {
    const Vec3 position = GetTransform().Position();
    return EnemyRules::ChooseTarget(_constructableObjectsHandler.Get(), position,
                                    [&]() -> const std::vector<Collider*>& { return QueryAround(_checkTargetsRange); })
        .value_or(_housePosition);
}

void Enemy::SetDestination(Vec3 position) {
    if (_paused) {
        return;
    }
    if (NavAgent* agent = Agent()) {
        agent->SetDestination(Vec3(position.x, GetTransform().Position().y, position.z));
    }
}

Routine Enemy::CheckForTargetByPriority() {
    for (;;) {
        SetDestination(ChooseTarget());
        co_await Wait::Seconds(TargetPassSeconds);
    }
}

Routine Enemy::CheckIfOutOfBounds() {
    co_await Wait::Seconds(OutOfBoundsFirstWait);
    const auto distance = [this] {
        const NavAgent* agent = Agent();
        if (agent == nullptr || !agent->HasPath()) {
            return std::numeric_limits<float>::infinity();
        }
        return glm::distance(GetTransform().Position(), agent->Destination());
    };
    float d = distance();
    while (std::isinf(d)) {
        co_await Wait::NextFrame();
        d = distance();
    }
    while (d < OutOfBoundsDistance) {
        co_await Wait::Seconds(OutOfBoundsPoll);
        d = distance();
    }
    OnDie();
}

void Enemy::TakeDamage(int damage) {
    if (_health < 1 || _isDead) {
        return;
    }
    _health -= damage;
    if (HealthBar* bar = GetHealthBar()) {
        bar->UpdateValue(static_cast<float>(_health));
    }
    if (_health > 0) {
        return;
    }
    OnDie();
    InstantiateObjectsOnDie();
    RollInGameBonus();
}

void Enemy::OnDie() {
    if (_isDead) {
        return; // one death per life, however many causes meet in one frame
    }
    _isDead = true;
    StopAllRoutines();
    if (HealthBar* bar = GetHealthBar()) {
        bar->Hide();
    }
    if (_gameController) {
        _gameController->SetEnemiesCount(_gameController->EnemiesCount() - 1);
        _gameController->SetEnemiesKilled(_gameController->EnemiesKilled() + 1);
    }
    EnemyRules::SwitchOffForDeath(_collider.Get(), Body(), Agent(), GetAnimator());
    if (Animator* animator = GetAnimator()) {
        const int which = GetEngine().GetRandom().Range(1, DeathAnimations + 1);
        animator->SetTrigger("Death " + std::to_string(which));
    }
    _canAttack = true;
    OnDieAction();
    if (!_waitSystem) {
        return;
    }
    const int life = _life;
    _waitSystem->WaitRoutine(DespawnSeconds, Ref<Object>(this), [this, life] {
        if (life == _life) {
            ReturnToSpawner();
        }
    });
}

void Enemy::ReturnToSpawner() {
    GetGameObject().SetActive(false);
    if (IEnemySpawner* spawner = Spawner()) {
        spawner->AddInList(*this);
    }
}

void Enemy::InstantiateObjectsOnDie() {
    DropResources();
    DropJetons();
    DropHealth();
}

void Enemy::DropResources() {
    if (!_gameController) {
        return;
    }
    RandomService& random = GetEngine().GetRandom();
    const Vec3 position = GetTransform().Position();
    for (int i = 0; i < _resourcesOnDeath; ++i) {
        Resource* resource = _gameController->ReturnResource();
        if (resource == nullptr) {
            continue;
        }
        const float dx = random.Range(-DropScatter, DropScatter);
        const float dz = random.Range(-DropScatter, DropScatter);
        const float pitch = random.Range(0.0f, 180.0f);
        const float yaw = random.Range(-180.0f, 180.0f);
        resource->EnableResource();
        resource->GetTransform().SetPosition(position + Vec3(dx, 0.0f, dz));
        resource->GetTransform().SetRotation(math::FromEuler(Vec3(pitch, yaw, 0.0f)));
        if (RigidBody* body = Body()) {
            body->SetConstraints(RigidbodyConstraints::None);
        }
    }
}

void Enemy::DropJetons() {
    if (_jetonDropProcent == 0 || !_gameController) {
        return;
    }
    RandomService& random = GetEngine().GetRandom();
    if (_jetonDropProcent < random.Range(1, 101)) {
        return;
    }
    const Vec3 position = GetTransform().Position() + Vec3(0.0f, JetonHeight, 0.0f);
    for (int i = 0; i < _jetonsOnDeath; ++i) {
        Jeton* jeton = _gameController->ReturnJeton();
        if (jeton == nullptr) {
            continue;
        }
        jeton->EnableResource();
        jeton->GetTransform().SetPosition(position);
        jeton->Force(EnemyRules::PickupPush(random));
    }
}

void Enemy::DropHealth() {
    const int p = _healthDropProcent;
    if (p == 0 || !_gameController) {
        return;
    }
    RandomService& random = GetEngine().GetRandom();
    if (random.Range(0, std::max(101 - p, 1)) != 0) {
        return;
    }
    // The controller raises the pickup above the given point itself.
    if (RigidBody* body = _gameController->ReturnAdditionalHealth(GetTransform().Position())) {
        body->AddForce(EnemyRules::PickupPush(random), ForceMode::Force);
    }
}

void Enemy::RollInGameBonus() {
    EnemyRules::RollInGameBonus(GetEngine().GetRandom(), _signalBus.Get(), GetTransform().Position());
}

void Enemy::SetIsFrozen(bool frozen) {
    _isFrozen = frozen;
    if (NavAgent* agent = Agent(); agent != nullptr && _normalSpeed > 0.0f) {
        agent->SetMaxSpeed(frozen ? _slowSpeed : _normalSpeed);
    }
}

void Enemy::OnTriggerEnter(Collider& other) {
    if (_isDead || !other.IsTrigger()) {
        return;
    }
    if (other.GetGameObject().GetComponent<DeathZone>() != nullptr) {
        OnDie();
    }
}

} // namespace holdout
