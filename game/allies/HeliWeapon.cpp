#include "game/allies/HeliWeapon.h"

#include <glm/geometric.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/routine/Wait.h"
#include "game/combat/Weapon.h"
#include "game/enemies/Enemy.h"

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
        if (Weapon* weapon = _weapon.Get()) {
            if (Enemy* enemy = FindNearestEnemy()) {
                weapon->DamageEnemy(enemy, weapon->Damage());
            }
        }
        co_await Wait::Seconds(ShotIntervalSeconds);
    }
}

Enemy* HeliWeapon::FindNearestEnemy() {
    auto* physics = GetEngine().GetSystem<PhysicsWorld>();
    if (physics == nullptr) {
        return nullptr;
    }
    const Vec3 gun = GetTransform().Position();
    physics->OverlapVerticalCylinder(gun, _checkZone, _hits);
    Enemy* nearest = nullptr;
    float best = SearchBound;
    for (Collider* hit : _hits) {
        auto* enemy = hit->GetGameObject().GetComponent<Enemy>();
        if (enemy == nullptr) {
            continue;
        }
        const float distance = glm::length(enemy->GetTransform().Position() - gun);
        if (distance < best) {
            best = distance;
            nearest = enemy;
        }
    }
    _hits.clear();
    return nearest;
}

} // namespace holdout
