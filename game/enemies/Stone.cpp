/*
 * Deals a stone's landing damage in two passes, first collecting the targets around it and then
 * hitting them.
 */
#include "game/enemies/Stone.h"

#include "engine/content/TypeBuilder.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/base/IDamagebleByZombies.h"

namespace holdout {

void Stone::Describe(TypeBuilder<Stone>& t) {
    t.Field("_damage", &Stone::_damage).Min(0.0);
    t.Field("_damageRadius", &Stone::_damageRadius).Range(0.0, 100.0);
}

void Stone::Damage() {
    auto* world = GetEngine().GetSystem<PhysicsWorld>();
    if (world == nullptr) {
        return;
    }
    std::vector<Ref<IDamagebleByZombies>> struck;
    world->OverlapVerticalCylinder(GetTransform().Position(), _damageRadius, _hits, MaxHits);
    for (Collider* collider : _hits) {
        if (auto* target = collider->GetGameObject().GetComponent<IDamagebleByZombies>()) {
            struck.emplace_back(target);
        }
    }
    // The raw collider pointers are dropped before any damage is dealt, while the buffer keeps its
    // capacity.
    _hits.clear();
    for (const Ref<IDamagebleByZombies>& target : struck) {
        // An earlier hit in this loop may have destroyed a later target, so the reference is
        // tested again before use.
        if (target) {
            target->TakeDamage(static_cast<float>(_damage));
        }
    }
}

} // namespace holdout
