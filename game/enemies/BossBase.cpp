#include "game/enemies/BossBase.h"

#include <algorithm>
#include <cstddef>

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
#include "engine/routine/Wait.h"
#include "framework/waits/WaitSystem.h"
#include "game/allies/ConstructableObject.h"
#include "game/allies/ConstructableObjectsHandler.h"
#include "game/base/IDamagebleByZombies.h"
#include "game/base/IGameController.h"
#include "game/base/signals/EnemySignals.h"
#include "game/combat/HealthBar.h"
#include "game/combat/PlayerController.h"
#include "game/economy/Jeton.h"
#include "game/enemies/EnemyRules.h"

namespace holdout {
namespace {

// The design drops a boss's jetons one unit above it, one every 0.05 s.
constexpr float JetonHeight = 1.0f;
constexpr float JetonInterval = 0.05f;

} // namespace

void BossBase::DescribeInjection(InjectionTable<BossBase>& t) {
    t.Find(&BossBase::_constructableObjectsHandler)
        .Find(&BossBase::_playerController)
        .In(&BossBase::_waitSystem)
        .InInterface(&BossBase::_gameController)
        .Get(&BossBase::_agent)
        .Get(&BossBase::_collider)
        .Get(&BossBase::_animator)
        .Get(&BossBase::_rigidbody)
        .GetChild(&BossBase::_healthBar);
}

void BossBase::Describe(TypeBuilder<BossBase>& t) {
    t.Field("_damageRange", &BossBase::_damageRange).Range(0.0, 100.0);
    t.Field("_health", &BossBase::_health).Range(1.0, 100000000.0);
    t.Field("_checkTargetsRange", &BossBase::_checkTargetsRange).Range(0.0, 500.0);
    t.Field("_type", &BossBase::_type);
    t.Field("_throwPosition", &BossBase::_throwPosition);
    t.Field("_bossDamageAreaPrefab", &BossBase::_bossDamageAreaPrefab);
    t.Field("_attacks", &BossBase::_attacks);
    t.Field("_resourcesOnDeath", &BossBase::_resourcesOnDeath).Range(0.0, 1000.0);
    t.Field("_healthDropProcent", &BossBase::_healthDropProcent).Range(0.0, 100.0);
    t.Field("_jetonsOnDeath", &BossBase::_jetonsOnDeath).Range(0.0, 1000.0);
    t.Field("_jetonDropProcent", &BossBase::_jetonDropProcent).Range(0.0, 100.0);
}

NavAgent* BossBase::Agent() const {
    return _agent.Get();
}
Animator* BossBase::GetAnimator() const {
    return _animator.Get();
}
RigidBody* BossBase::Body() const {
    return _rigidbody.Get();
}
HealthBar* BossBase::GetHealthBar() const {
    return _healthBar.Get();
}
WaitSystem* BossBase::Waits() const {
    return _waitSystem.Get();
}
IGameController* BossBase::Controller() const {
    return _gameController.Get();
}
PlayerController* BossBase::Player() const {
    return _playerController.Get();
}
Transform& BossBase::EnemyTransform() {
    return GetTransform();
}

void BossBase::OnSyncStart() {
    _instantiatePositions[0] = Vec3(0.0f);
    std::size_t next = 1;
    for (int square = 1; square <= RingSquares; ++square) {
        const float d = RingStep * static_cast<float>(square);
        for (const Vec3& offset : {Vec3(-d, 0, -d), Vec3(-d, 0, d), Vec3(d, 0, d), Vec3(d, 0, -d), Vec3(-d, 0, 0),
                                   Vec3(0, 0, d), Vec3(d, 0, 0), Vec3(0, 0, -d)}) {
            _instantiatePositions[next++] = offset;
        }
    }
    // Waiting in the stage for its turn, the boss stands still and is not drawn as hurt.
    if (HealthBar* bar = GetHealthBar()) {
        bar->Hide();
    }
}

bool BossBase::BeginActivation() {
    if (_activated) {
        Log::Warning("Boss {} was activated twice; the second call is ignored", GetGameObject().Name());
        return false;
    }
    _activated = true;
    if (NavAgent* agent = Agent()) {
        _normalSpeed = agent->MaxSpeed();
        _slowSpeed = _normalSpeed * 0.5f;
        if (_isFrozen) {
            agent->SetMaxSpeed(_slowSpeed);
        }
        agent->SetEnabled(!_paused);
    }
    _maxHealth = _health;
    if (HealthBar* bar = GetHealthBar()) {
        bar->SetMaxValue(static_cast<float>(std::max(_health, 1)));
        bar->UpdateValue(static_cast<float>(_health));
        bar->Show();
    }
    if (_collider) {
        _collider->SetEnabled(true);
    }
    if (RigidBody* body = Body()) {
        body->SetConstraints(RigidbodyConstraints::FreezeRotation);
        body->SetKinematic(_paused);
    }
    if (_signalBus) {
        _signalBus->Sub(*this, &BossBase::OnPause);
    }
    // Counted among the live enemies like any zombie, so its death leaves the count where it was.
    if (IGameController* controller = Controller()) {
        controller->SetEnemiesCount(controller->EnemiesCount() + 1);
    }
    StartRoutine(CheckForTargetByPriority());
    return true;
}

void BossBase::OnPause(Pause signal) {
    _paused = signal.value;
    const bool alive = !_died;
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

bool BossBase::HoldForPause() {
    if (IGameController* controller = Controller(); controller != nullptr && controller->IsOnPause()) {
        OnPause(Pause{.value = true});
        return true;
    }
    return _paused;
}

void BossBase::UpdateRunParameter() {
    EnemyRules::FollowRunSpeed(GetAnimator(), Agent(), GetEngine().GetTime().DeltaTime());
}

void BossBase::SetIsFrozen(bool frozen) {
    _isFrozen = frozen;
    if (NavAgent* agent = Agent(); agent != nullptr && _normalSpeed > 0.0f) {
        agent->SetMaxSpeed(frozen ? _slowSpeed : _normalSpeed);
    }
}

std::optional<BossAttack> BossBase::ReturnAttackByType(BossAttackType type, int meleeCount) const {
    const auto it = std::find_if(_attacks.begin(), _attacks.end(), [&](const BossAttack& attack) {
        return attack.AttackType == type && attack.AttackCount == meleeCount;
    });
    if (it == _attacks.end()) {
        return std::nullopt;
    }
    return *it;
}

void BossBase::SwitchAttackAvailability(BossAttackType type, int animCount, bool value) {
    for (BossAttack& attack : _attacks) {
        if (attack.AttackType == type && attack.AttackCount == animCount) {
            attack.CanAttack = value;
        }
    }
}

Vec3 BossBase::HeroPosition() const {
    if (PlayerController* player = Player()) {
        return player->Position();
    }
    return GetTransform().Position();
}

const std::vector<Collider*>& BossBase::QueryAround(Vec3 point, float radius) {
    _hits.clear();
    if (auto* world = GetEngine().GetSystem<PhysicsWorld>()) {
        world->OverlapVerticalCylinder(point, radius, _hits, MaxSearchHits, EnemyRules::SearchLayers(*world));
    }
    return _hits;
}

Vec3 BossBase::ChooseTarget() {
    const Vec3 position = GetTransform().Position();
    // Unlike a zombie, a boss with nothing in sight goes for the hero rather than the house.
    return EnemyRules::ChooseTarget(
               _constructableObjectsHandler.Get(), position,
               [&]() -> const std::vector<Collider*>& { return QueryAround(position, _checkTargetsRange); })
        .value_or(HeroPosition());
}

void BossBase::SetDestination(Vec3 position) {
    if (_paused) {
        return;
    }
    if (NavAgent* agent = Agent(); agent != nullptr && agent->Enabled()) {
        agent->SetDestination(Vec3(position.x, GetTransform().Position().y, position.z));
    }
}

Routine BossBase::CheckForTargetByPriority() {
    for (;;) {
        SetDestination(ChooseTarget());
        co_await Wait::Seconds(TargetPassSeconds);
    }
}

void BossBase::Die() {
    if (_died) {
        return;
    }
    StopAllRoutines();
    if (HealthBar* bar = GetHealthBar()) {
        bar->Hide();
    }
    if (IGameController* controller = Controller()) {
        controller->SetEnemiesCount(controller->EnemiesCount() - 1);
        controller->SetEnemiesKilled(controller->EnemiesKilled() + 1);
    }
    _died = true;
    EnemyRules::SwitchOffForDeath(_collider.Get(), Body(), Agent(), GetAnimator());
    if (Animator* animator = GetAnimator()) {
        // An attack asked for in this frame must not lift the body back out of its fall.
        for (const BossAttack& attack : _attacks) {
            animator->ResetTrigger(attack.Name());
        }
        animator->SetTrigger(DeathTrigger);
    }
    _canAttack = true;
    if (_signalBus) {
        _signalBus->Fire(BossDefeated{});
    }
}

void BossBase::StartJetonDrop() {
    const int p = _jetonDropProcent;
    if (p == 0 || Controller() == nullptr) {
        return;
    }
    if (GetEngine().GetRandom().Range(0, std::max(101 - p, 1)) != 0) {
        return;
    }
    StartRoutine(JetonDropRoutine());
}

Routine BossBase::JetonDropRoutine() {
    RandomService& random = GetEngine().GetRandom();
    for (int i = 0; i < _jetonsOnDeath; ++i) {
        IGameController* controller = Controller();
        if (controller == nullptr) {
            co_return;
        }
        if (Jeton* jeton = controller->ReturnJeton()) {
            jeton->EnableResource();
            jeton->GetTransform().SetPosition(GetTransform().Position() + Vec3(0.0f, JetonHeight, 0.0f));
            jeton->Force(EnemyRules::PickupPush(random));
        }
        co_await Wait::Seconds(JetonInterval);
    }
}

void BossBase::RollInGameBonus() {
    EnemyRules::RollInGameBonus(GetEngine().GetRandom(), _signalBus.Get(), GetTransform().Position());
}

} // namespace holdout
