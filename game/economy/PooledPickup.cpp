/*
 * Creates pickups that remember their template and parks them, switched off, in the pool keyed by
 * that template.
 */
#include "game/economy/PooledPickup.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace holdout {

PickupPools& PickupPoolsOf(Engine& engine) {
    return PickupPools::Of(engine);
}

PooledPickup& PooledPickup::Create(Scene& scene, const TemplateRef& pickup) {
    GameObject& object = pickup.Instantiate(scene, Vec3(0.0f), Quat(1.0f, 0.0f, 0.0f, 0.0f));
    // The template may already carry this component; reusing it keeps a single marker per pickup,
    // the one ReturnToPool hands to the pool.
    auto* marker = object.GetComponent<PooledPickup>();
    if (marker == nullptr) {
        marker = &object.AddComponent<PooledPickup>();
    }
    marker->_template = pickup.Definition();
    return *marker;
}

void PooledPickup::ReturnToPool() {
    PickupPoolsOf(GetEngine()).SetInPool(_template, *this);
}

void PooledPickup::OnEnterPool() {
    GetGameObject().SetActive(false);
}

} // namespace holdout
