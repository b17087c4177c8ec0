/*
 * Gives bosses their common life: set up at stage start, woken once, walking to targets, falling
 * dead once. OnSyncStart lays out the offsets for area attacks and hides the bar; Update does
 * nothing until BeginActivation sets _activated, turns on agent, collider and body, and starts the
 * target passes inherited from EnemyBody. Die ends it through FallDead and announces BossDefeated,
 * after which StartJetonDrop may follow. Entries of the attack table are looked up by kind and
 * number together.
 */
#include "game/enemies/BossBase.h"
#include "engine/content/TypeBuilder.h"

#include <algorithm>
#include <cstddef>

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/routine/Wait.h"
#include "game/base/signals/EnemySignals.h"
#include "game/combat/HealthBar.h"
#include "game/combat/PlayerController.h"

namespace holdout {
namespace {

constexpr float JetonInterval = 0.05f;

} // namespace

// A boss starts out not dead, unlike a zombie; until it is woken, _activated is what keeps InPlay
// false.
BossBase::BossBase()
    : EnemyBody(
          {.health = 1000, .damageRange = 0.0f, .type = EnemyType::BossFirst, .resourcesOnDeath = 0, .dead = false}) {}

void BossBase::DescribeInjection(InjectionTable<BossBase>& t) {
    t.Find(&BossBase::_playerController);
}

void BossBase::Describe(TypeBuilder<BossBase>& t) {
    t.Inherit<EnemyBody>();
    t.Field("_health", &BossBase::_health).Range(1.0, 100000000.0);
    t.Field("_type", &BossBase::_type);
    t.Field("_throwPosition", &BossBase::_throwPosition);
    t.Field("_bossDamageAreaPrefab", &BossBase::_bossDamageAreaPrefab);
    t.Field("_attacks", &BossBase::_attacks);
}

PlayerController* BossBase::Player() const {
    return _playerController.Get();
}

void BossBase::OnSyncStart() {
    _instantiatePositions[0] = Vec3(0.0f);
    std::size_t next = 1;
    // Slot 0 is the centre and square k fills slots 8k-7 to 8k, corners before edge midpoints:
    // square 1 takes 1 to 8 at 2 units, square 25 takes 193 to 200 at 50 units. A short run of
    // slots from the start thus stays near the centre.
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
    ReadWalkingSpeeds();
    if (NavAgent* agent = Agent()) {
        agent->SetEnabled(!_paused);
    }
    _maxHealth = _health;
    ShowFullHealth();
    if (CapsuleCollider* collider = Capsule()) {
        collider->SetEnabled(true);
    }
    if (RigidBody* body = Body()) {
        body->SetConstraints(RigidbodyConstraints::FreezeRotation);
        body->SetKinematic(_paused);
    }
    // Subscribed only on waking, so earlier pause signals go unheard; a pause already running is
    // caught by HoldForPause on the next frame.
    if (_signalBus) {
        _signalBus->Sub(*this, &BossBase::OnPause);
    }
    // Counted among the live enemies like any zombie, so its death leaves the count where it was.
    CountAlive();
    StartRoutine(CheckForTargetByPriority());
    return true;
}

std::optional<BossAttack> BossBase::ReturnAttackByType(BossAttackType type, int meleeCount) const {
    const auto it = std::find_if(_attacks.begin(), _attacks.end(), [&](const BossAttack& attack) {
        return attack.AttackType == type && attack.AttackCount == meleeCount;
    });
    if (it == _attacks.end()) {
        return std::nullopt;
    }
    // A copy: changing it leaves the table as it is, so readiness is set through
    // SwitchAttackAvailability.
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
    // Its own position as a destination keeps the boss where it is.
    return GetTransform().Position();
}

void BossBase::Die() {
    // False on a second call, so BossDefeated goes out once.
    if (!FallDead()) {
        return;
    }
    if (Animator* animator = GetAnimator()) {
        // An attack asked for in this frame must not lift the body back out of its fall.
        for (const BossAttack& attack : _attacks) {
            animator->ResetTrigger(attack.Name());
        }
        animator->SetTrigger(DeathTrigger);
    }
    if (_signalBus) {
        _signalBus->Fire(BossDefeated{});
    }
}

// Call it after Die, whose FallDead stops all routines and would cut off a drop already under way.
void BossBase::StartJetonDrop() {
    if (RollsDrop(_jetonDropProcent)) {
        StartRoutine(JetonDropRoutine());
    }
}

Routine BossBase::JetonDropRoutine() {
    for (int i = 0; i < _jetonsOnDeath; ++i) {
        // Asked again on each pass, as the controller may go away during the wait.
        if (Controller() == nullptr) {
            co_return;
        }
        ThrowJeton();
        co_await Wait::Seconds(JetonInterval);
    }
}

} // namespace holdout
