/*
 * Carries a pickup from lying in the world, through being counted, to flying at its target and
 * being parked. A touch and a magnet signal both end in Catch, which marks the pickup, turns its
 * physics off, credits the backpack and starts the flight routine. The _catched flag guards both
 * entrances until EnableResource clears it, so a pooled pickup has to pass through EnableResource
 * before it can be caught again.
 */
#include "game/economy/FlyingPickup.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/routine/Wait.h"
#include "game/base/signals/EconomySignals.h"
#include "game/economy/PooledPickup.h"
#include "game/economy/ResourcesController.h"

namespace holdout {

void FlyingPickup::DescribeInjection(InjectionTable<FlyingPickup>& t) {
    t.Find(&FlyingPickup::_resourcesController).Sub(&FlyingPickup::OnMagnetAllResources);
}

void FlyingPickup::OnSyncStart() {
    // The body's kinematic setting is read once, here or in EnableResource, whichever comes first.
    // Later reads are blocked because a catch forces the body kinematic, and that value would then
    // be taken for the template's own.
    if (RigidBody* body = Body(); body != nullptr && !_bodyRead) {
        _bodyKinematic = body->IsKinematic();
        _bodyRead = true;
    }
}

RigidBody* FlyingPickup::Body() const {
    return GetGameObject().GetComponent<RigidBody>();
}

void FlyingPickup::SetCollidersEnabled(bool enabled) {
    for (Collider* collider : GetGameObject().GetComponents<Collider>()) {
        collider->SetEnabled(enabled);
    }
}

void FlyingPickup::EnableResource() {
    GetGameObject().SetActive(true);
    SetCollidersEnabled(true);
    if (RigidBody* body = Body()) {
        if (!_bodyRead) {
            _bodyKinematic = body->IsKinematic();
            _bodyRead = true;
        }
        body->SetKinematic(_bodyKinematic);
        // A reused body may still carry speed from its previous use, so it starts again from rest.
        body->SetVelocity(Vec3(0.0f));
    }
    _catched = false;
}

void FlyingPickup::UseAsDecoration() {
    GetGameObject().SetActive(true);
    _catched = true;
    SetCollidersEnabled(false);
    if (RigidBody* body = Body()) {
        body->SetKinematic(true);
    }
}

void FlyingPickup::ReturnToPool() {
    if (auto* pooled = GetGameObject().GetComponent<PooledPickup>()) {
        pooled->ReturnToPool();
    } else {
        GetGameObject().SetActive(false);
    }
}

void FlyingPickup::OnTriggerEnter(Collider& other) {
    // Trigger colliders are ignored, so only a solid collider on an object with a backpack can
    // catch the pickup.
    if (_catched || other.IsTrigger()) {
        return;
    }
    auto* backpack = other.GetGameObject().GetComponent<ResourcesController>();
    if (backpack == nullptr) {
        return;
    }
    Catch(*backpack, Ref<Transform>(&backpack->GetTransform()), true);
}

void FlyingPickup::OnMagnetAllResources(const MagnetAllResources& signal) {
    // Parked pickups are switched off and stay where they are.
    if (_catched || !GetGameObject().ActiveInHierarchy()) {
        return;
    }
    ResourcesController* backpack = _resourcesController.Get();
    if (backpack == nullptr) {
        backpack = GetScene().FindObjectOfType<ResourcesController>();
    }
    if (backpack == nullptr) {
        return;
    }
    // The backpack gets the credit, but the flight heads for the transform named in the signal,
    // which need not be the backpack's own.
    Catch(*backpack, signal.transform, false);
}

void FlyingPickup::Catch(ResourcesController& backpack, Ref<Transform> target, bool fast) {
    // Set before anything else, so another touch or magnet during the flight returns early and the
    // unit is not counted twice.
    _catched = true;
    // The flight places the pickup itself: gravity and the throw would only fight it, and a solid
    // collider flying into the hero would shove him.
    SetCollidersEnabled(false);
    if (RigidBody* body = Body()) {
        body->SetKinematic(true);
    }
    // The unit counts as the flight starts, so the total does not depend on the flight reaching
    // its target.
    Credit(backpack);
    StartRoutine(LerpToTarget(target, fast));
}

Routine FlyingPickup::LerpToTarget(Ref<Transform> target, bool fast) {
    const Vec3 start = GetTransform().Position();
    const float fixedStep = GetEngine().GetTime().FixedDeltaTime();
    // Progress grows by a fixed amount per frame, not by elapsed time. With a fixed step of 0.02,
    // a touch adds 0.04 a frame and places the pickup 25 times, the last at 0.96; a magnet takes
    // about twice as many frames.
    const float step = fast ? fixedStep * 2.0f : fixedStep;
    float t = 0.0f;
    while (t < FlightEnd) {
        // A target destroyed in mid-flight ends the loop early, and the pickup is still parked
        // below.
        if (!target) {
            break;
        }
        // Blending from the fixed start to the target's current position lets the flight follow a
        // moving target.
        GetTransform().SetPosition(start + (target->Position() - start) * std::clamp(t, 0.0f, 1.0f));
        t += step;
        co_await Wait::NextFrame();
    }
    ReturnToPool();
}

} // namespace holdout
