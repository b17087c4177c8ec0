/*
 * Runs a zombie through repeated lives. OnSyncStart leaves it dormant; ReEnable books Activate,
 * which restores health, switches body, collider and agent on and starts the target and bounds
 * routines. While it lives, each frame compares the remaining path with its reach and may start
 * AttackRoutine, whose animation leads to the strike in CheckForEnemies. Death by damage, kill
 * volume or distance meets in OnDie, and the object then goes back to its spawner. _life guards
 * the delayed steps, so a new life must begin with ReEnable.
 */
#include "game/enemies/Enemy.h"
#include "engine/content/TypeBuilder.h"

#include <cmath>
#include <limits>
#include <string>

#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RandomService.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/prefs/IPreferenceStore.h"
#include "engine/routine/Wait.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "framework/waits/WaitSystem.h"
#include "game/base/IDamagebleByZombies.h"
#include "game/base/IEnemySpawner.h"
#include "game/base/IGameController.h"
#include "game/base/PrefsKeys.h"
#include "game/combat/DeathZone.h"
#include "game/combat/HealthBar.h"
#include "game/economy/Resource.h"
#include "game/enemies/EnemyRules.h"

namespace holdout {
namespace {

constexpr float AttackTurnSeconds = 0.1f;
// Below 1 so that a zombie stops well inside its own reach: with the default range of 1.5 it stops
// within 1.2, and the strike's query still covers the point it walked to.
constexpr float ArrivalFactor = 0.8f;
constexpr float FreezeRotationDelay = 0.5f;
constexpr float OutOfBoundsFirstWait = 1.0f;
constexpr float OutOfBoundsPoll = 0.1f;
constexpr float DropScatter = 0.5f;
constexpr int DeathAnimations = 2;

} // namespace

Enemy::Enemy()
    : EnemyBody(
          {.health = 100, .damageRange = 1.5f, .type = EnemyType::SlowZombie, .resourcesOnDeath = 1, .dead = true}) {}

void Enemy::DescribeInjection(InjectionTable<Enemy>& t) {
    t.Sub(&Enemy::OnPause);
}

void Enemy::Describe(TypeBuilder<Enemy>& t) {
    // Only the kind must be given: the fighting values have playable defaults.
    t.Inherit<EnemyBody>();
    t.Field("_fromScene", &Enemy::_fromScene);
    t.Field("_damage", &Enemy::_damage).Min(0.0);
    t.Field("_health", &Enemy::_health).Range(1.0, 1000000.0);
    t.Field("_attackDelay", &Enemy::_attackDelay).Range(0.0, 60.0);
    t.Field("_enablingDelay", &Enemy::_enablingDelay).Range(0.0, 60.0);
    t.Field("_type", &Enemy::_type).Required();
    t.Operation("CheckForEnemies", &Enemy::CheckForEnemies);
}

IEnemySpawner* Enemy::Spawner() const {
    return _spawner.Get();
}

void Enemy::SetSpawner(IEnemySpawner* spawner) {
    _spawner = spawner;
}

void Enemy::SetupTargetPos(Vec3 pos) {
    _housePosition = pos;
}

void Enemy::OnSyncStart() {
    if (PrefsKeys::GetInt(GetEngine().GetPreferences(), PrefsKeys::ExtremeMode) == 1) {
        // Tripled in place, so this must run once per object. A chance of 5 becomes 15, and from
        // 34 upwards the result passes 100 and DropJetons cannot fail its roll.
        _jetonDropProcent *= 3;
    }
    ReadWalkingSpeeds();
    // Activate scales each life's health from this value, not from what the previous life left.
    _maxHealth = _health;
    if (HealthBar* bar = GetHealthBar()) {
        bar->SetMaxValue(static_cast<float>(_health));
    }
    SetDormant();
}

Routine Enemy::OnSyncLastCallRoutine() {
    co_await Wait::NextFrame();
    // Only an enemy placed in the scene wakes itself; a spawned or summoned one waits for a call
    // to ReEnable.
    if (_fromScene) {
        ReEnable(1.0f);
    }
}

void Enemy::SetDormant() {
    if (HealthBar* bar = GetHealthBar()) {
        bar->Hide();
    }
    if (CapsuleCollider* collider = Capsule()) {
        collider->SetEnabled(false);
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
    WaitSystem* waits = Waits();
    if (waits == nullptr) {
        Log::Error("Enemy {} has no WaitSystem to come alive with", GetGameObject().Name());
        return;
    }
    // If ReEnable is called again during the delay, only the last call activates, so the enemy is
    // not counted or given its routines twice.
    waits->WaitRoutine(_enablingDelay, Ref<Object>(this), [this, life, healthMultiplier] {
        if (life == _life) {
            Activate(healthMultiplier);
        }
    });
}

void Enemy::Activate(float healthMultiplier) {
    StartRoutine(CheckIfOutOfBounds());
    // The fraction is cut off: 33 health times 1.5 gives 49.
    _health = static_cast<int>(healthMultiplier * static_cast<float>(_maxHealth));
    // While the stage is paused the enemy comes alive standing: the pause keeps its agent and body.
    if (RigidBody* body = Body(); body && !_paused) {
        body->SetKinematic(false);
    }
    ShowFullHealth();
    if (CapsuleCollider* collider = Capsule()) {
        collider->SetEnabled(true);
    }
    if (NavAgent* agent = Agent(); agent && !_paused) {
        agent->SetEnabled(true);
    }
    StartRoutine(CheckForTargetByPriority());
    _isDead = false;
    // Matched by the subtraction in FallDead, so each life must add exactly one.
    CountAlive();
    const int life = _life;
    if (WaitSystem* waits = Waits()) {
        waits->WaitRoutine(FreezeRotationDelay, Ref<Object>(this), [this, life] {
            // _life changes only at the next ReEnable, so it cannot tell that a zombie was killed
            // within this half second; _isDead can, and keeps this late call off a dead body.
            if (life == _life && !_isDead && Body() != nullptr) {
                Body()->SetConstraints(RigidbodyConstraints::FreezeRotation);
            }
        });
    }
}

void Enemy::OnLiveFrame() {
    CheckForArrivingAtDestination();
}

void Enemy::CheckForArrivingAtDestination() {
    NavAgent* agent = Agent();
    if (agent == nullptr) {
        return;
    }
    // In reach but still cooling down, nothing happens and the agent stays stopped. Out of reach
    // it walks again, even while the last attack's delay is running.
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
        // Taking its own height keeps the zombie upright when the destination lies higher or
        // lower.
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
    // The delay counts from the animation's start, not from the blow. If death stops the routine
    // here, FallDead sets _canAttack back.
    co_await Wait::Seconds(_attackDelay);
    _canAttack = true;
}

void Enemy::CheckForEnemies() {
    // The clip may still reach its strike event after the zombie has died.
    if (_isDead) {
        return;
    }
    // Copied out as Refs before any blow lands: the query's result is a shared buffer that another
    // query overwrites, and one blow may destroy a later target.
    std::vector<Ref<IDamagebleByZombies>> inReach;
    for (Collider* collider : QueryAround(GetTransform().Position(), _damageRange)) {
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

// Kills a zombie that is 50 units or more from its current destination. Infinity marks a missing
// path, and the first loop waits frame by frame until there is one, so a zombie that has not yet
// been sent anywhere is left alone.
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
    // True just for the blow that brings health to zero or below, so drops and bonus are rolled
    // once per life.
    if (!LoseHealth(damage)) {
        return;
    }
    OnDie();
    InstantiateObjectsOnDie();
    RollInGameBonus();
}

void Enemy::OnDie() {
    if (!FallDead()) {
        return;
    }
    if (Animator* animator = GetAnimator()) {
        // The upper bound is exclusive, so this draws 1 or 2 and triggers "Death 1" or "Death 2".
        const int which = GetEngine().GetRandom().Range(1, DeathAnimations + 1);
        animator->SetTrigger("Death " + std::to_string(which));
    }
    OnDieAction();
    WaitSystem* waits = Waits();
    if (waits == nullptr) {
        return;
    }
    const int life = _life;
    // An enemy brought back within these two seconds has a new life number and is not taken out of
    // play.
    waits->WaitRoutine(DespawnSeconds, Ref<Object>(this), [this, life] {
        if (life == _life) {
            ReturnToSpawner();
        }
    });
}

void Enemy::ReturnToSpawner() {
    // Switched off before being handed over, so that a spawner reusing it at once does not have it
    // switched off afterwards. Without a spawner it simply stays off.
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
    IGameController* controller = Controller();
    if (controller == nullptr) {
        return;
    }
    RandomService& random = GetEngine().GetRandom();
    const Vec3 position = GetTransform().Position();
    for (int i = 0; i < _resourcesOnDeath; ++i) {
        Resource* resource = controller->ReturnResource();
        if (resource == nullptr) {
            // A missing piece costs only itself; the loop still asks for the rest.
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

// Throws all the jetons in one frame, where a boss spaces them out. A chance of 25 succeeds on
// rolls 1 to 25.
void Enemy::DropJetons() {
    if (_jetonDropProcent == 0 || Controller() == nullptr) {
        return;
    }
    // Unlike the health pickup's, the jeton chance is the share of rolls from 1 to 100 it reaches.
    if (_jetonDropProcent < GetEngine().GetRandom().Range(1, 101)) {
        return;
    }
    for (int i = 0; i < _jetonsOnDeath; ++i) {
        ThrowJeton();
    }
}

void Enemy::DropHealth() {
    // RollsDrop is true only with a controller present, which is why Controller() is used
    // unchecked below.
    if (!RollsDrop(_healthDropProcent)) {
        return;
    }
    // The controller raises the pickup above the given point itself.
    if (RigidBody* body = Controller()->ReturnAdditionalHealth(GetTransform().Position())) {
        body->AddForce(EnemyRules::PickupPush(GetEngine().GetRandom()), ForceMode::Force);
    }
}

void Enemy::OnTriggerEnter(Collider& other) {
    // Only trigger colliders count, so a DeathZone on a solid collider does nothing here.
    if (_isDead || !other.IsTrigger()) {
        return;
    }
    if (other.GetGameObject().GetComponent<DeathZone>() != nullptr) {
        OnDie();
    }
}

} // namespace holdout
