/*
 * Fires a weapon from an endless routine that starts whenever the object is enabled. Each round
 * searches for a target again, so no enemy is remembered between shots and a vanished one is
 * simply not found next time.
 */
#include "game/allies/HeliWeapon.h"

#include <glm/geometric.hpp>

#include "engine/content/TypeBuilder.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/routine/Wait.h"
#include "game/base/ZombieOn.h"
#include "game/combat/Weapon.h"

namespace holdout {

void HeliWeapon::Describe(TypeBuilder<HeliWeapon>& t) {
    t.Field("_weapon", &HeliWeapon::_weapon).Required();
    t.Field("_checkZone", &HeliWeapon::_checkZone).Required().Min(0.0);
}

void HeliWeapon::OnEnable() {
    // Routines end when the object is hidden, so every showing starts one afresh.
    StartRoutine(Search());
}

Routine HeliWeapon::Search() {
    co_await Wait::Seconds(FirstShotAfterSeconds);
    for (;;) {
        // A missing weapon or target skips the shot only; the loop keeps its rhythm and tries
        // again.
        if (Weapon* weapon = _weapon.Get()) {
            if (IEnemy* enemy = FindNearestEnemy()) {
                weapon->DamageEnemy(enemy, weapon->Damage());
            }
        }
        co_await Wait::Seconds(ShotIntervalSeconds);
    }
}

IEnemy* HeliWeapon::FindNearestEnemy() {
    auto* physics = GetEngine().GetSystem<PhysicsWorld>();
    if (physics == nullptr) {
        return nullptr;
    }
    const Vec3 gun = GetTransform().Position();
    physics->OverlapVerticalCylinder(gun, _checkZone, _hits);
    IEnemy* nearest = nullptr;
    float best = SearchBound;
    for (Collider* hit : _hits) {
        IEnemy* enemy = ZombieOn(hit->GetGameObject());
        if (enemy == nullptr) {
            continue;
        }
        // Height counts here: an enemy 3 units across and 4 below is 5 away.
        const float distance = glm::length(enemy->EnemyTransform().Position() - gun);
        if (distance < best) {
            best = distance;
            nearest = enemy;
        }
    }
    // Emptied so that no raw collider pointers outlast the search; the vector is a member so its
    // storage can be reused.
    _hits.clear();
    return nearest;
}

} // namespace holdout
