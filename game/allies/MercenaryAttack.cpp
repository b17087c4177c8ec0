/*
 * Runs a soldier's hold-and-shoot state as a repeating routine beside a per-frame finish check.
 * OnEnterState has to come before OnAction, because the routine relies on the weapon, search
 * radius and owner stored there. Each pass looks for the nearest living enemy, records it in
 * _enemy, fires, turns the soldier and waits. ActionFinished reads that same _enemy to decide
 * whether a frame counts as quiet. Leaving the state, destroying it and starting a new action all
 * end the routine through StopAttack.
 */
#include "game/allies/MercenaryAttack.h"

#include <utility>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/routine/Wait.h"
#include "framework/waits/CoroutineHelper.h"
#include "game/base/IEnemy.h"
#include "game/combat/Weapon.h"

namespace holdout {
namespace {

// Every layer but the one that opts out of queries.
int SearchLayers(const PhysicsWorld& world) {
    // A negative index means no such layer is defined, so nothing is masked out; index 2 would
    // clear only that layer's bit.
    const int ignored = world.Settings().LayerNamed("IgnoreRaycast");
    return ignored >= 0 ? (AllLayers & ~LayerBit(ignored)) : AllLayers;
}

} // namespace

MercenaryAttack::~MercenaryAttack() {
    StopAttack();
}

void MercenaryAttack::OnEnterState(MercenaryDataNeeded additionalData) {
    _weapon = std::move(additionalData.weapon);
    _enemyCheckRange = additionalData.enemyCheckingRange;
    _animator = std::move(additionalData.animator);
    _owner = std::move(additionalData.owner);
}

void MercenaryAttack::OnAction(Vec3 position, LookAtCallback callback) {
    Behaviour* owner = _owner.Get();
    if (owner == nullptr) {
        return;
    }
    // A repeated action replaces the earlier loop, so one state never has two loops firing at
    // once.
    StopAttack();
    // The scene's shared runner when there is one; the soldier itself otherwise.
    Behaviour* runner = CoroutineHelper::Instance(owner->GetScene());
    if (runner == nullptr) {
        runner = owner;
    }
    _runner = runner;
    _attackRoutine = runner->StartRoutine(AttackRoutine(position, std::move(callback)));
}

// Each call without an enemy adds a frame's time, so it must be asked once per frame: at 0.02 s a
// frame, about 250 such calls end the state. _enemy changes only when the routine searches, so
// between shots the last result stands.
bool MercenaryAttack::ActionFinished() {
    if (_enemy) {
        return false;
    }
    if (const Behaviour* owner = _owner.Get()) {
        _time += owner->GetTime().DeltaTime();
    }
    return _time >= QuietSecondsToLeave;
}

void MercenaryAttack::OnExitState() {
    StopAttack();
}

void MercenaryAttack::UpdateParameters(UpdatedParameters parameters) {
    _additionalDamage = parameters.additionalWeaponDamage;
}

bool MercenaryAttack::IsShooting() const {
    const Behaviour* runner = _runner.Get();
    return runner != nullptr && _attackRoutine && runner->IsRoutineRunning(_attackRoutine);
}

// Clearing the handle and the runner makes a second call harmless, as when the destructor follows
// OnExitState.
void MercenaryAttack::StopAttack() {
    if (Behaviour* runner = _runner.Get(); runner != nullptr && _attackRoutine) {
        runner->StopRoutine(_attackRoutine);
    }
    _attackRoutine = {};
    _runner.Reset();
}

IEnemy* MercenaryAttack::ReturnClosestEnemy(Vec3 position) {
    Behaviour* owner = _owner.Get();
    PhysicsWorld* world = owner != nullptr ? owner->GetEngine().GetSystem<PhysicsWorld>() : nullptr;
    if (world == nullptr) {
        return nullptr;
    }
    world->OverlapVerticalCylinder(position, _enemyCheckRange, _hits, -1, SearchLayers(*world));
    IEnemy* closest = nullptr;
    float bound = SearchBound;
    for (Collider* collider : _hits) {
        auto* enemy = collider->GetGameObject().GetComponent<IEnemy>();
        // An enemy with several colliders is met more than once; the distance test settles it.
        if (enemy == nullptr || enemy->Died() || enemy == closest) {
            continue;
        }
        // The comparison is strict and the bound shrinks with each match: distances 12, 7 and 9
        // leave the enemy at 7, and of two equally near the first found stays.
        const float distance = glm::distance(position, enemy->EnemyTransform().Position());
        if (distance < bound) {
            bound = distance;
            closest = enemy;
        }
    }
    return closest;
}

Routine MercenaryAttack::AttackRoutine(Vec3 position, LookAtCallback lookAt) {
    for (;;) {
        // A pause is noticed only between shots, and its end up to one step late.
        while (_isPause) {
            co_await Wait::Seconds(PauseStepSeconds);
        }
        IEnemy* enemy = ReturnClosestEnemy(position);
        _enemy = enemy;
        Weapon* weapon = _weapon.Get();
        if (weapon != nullptr) {
            weapon->DamageEnemy(enemy, weapon->Damage() + _additionalDamage);
        }
        if (enemy != nullptr && lookAt) {
            lookAt(enemy->EnemyTransform());
        }
        // Without a weapon there is no recoil to wait for; the search still goes on, at a walking pace.
        co_await Wait::Seconds(weapon != nullptr ? weapon->Recoil() : PauseStepSeconds);
    }
}

} // namespace holdout
