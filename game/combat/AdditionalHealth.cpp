/*
 * Turns the hero's first touch into a short homing flight that ends in one heal. OnTriggerEnter
 * latches the catch and takes the pickup out of physics, then FlyTo moves it frame by frame and
 * destroys it.
 */
#include "game/combat/AdditionalHealth.h"

#include <algorithm>

#include "engine/content/TypeBuilder.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/routine/Wait.h"
#include "game/combat/PlayerController.h"

namespace holdout {

void AdditionalHealth::Describe(TypeBuilder<AdditionalHealth>& t) {
    t.Field("_health", &AdditionalHealth::_health).Required().Range(0.0, 1.0);
}

void AdditionalHealth::OnTriggerEnter(Collider& other) {
    if (_catched || other.IsTrigger()) {
        return;
    }
    auto* hero = other.GetGameObject().GetComponent<PlayerController>();
    if (hero == nullptr) {
        return;
    }
    _catched = true;
    if (auto* body = GetGameObject().GetComponent<RigidBody>()) {
        body->SetVelocity(Vec3(0.0f));
        body->SetKinematic(true);
    }
    for (Collider* collider : GetGameObject().GetComponents<Collider>()) {
        collider->SetEnabled(false);
    }
    StartRoutine(FlyTo(Ref<PlayerController>(hero)));
}

Routine AdditionalHealth::FlyTo(Ref<PlayerController> hero) {
    // With a fixed step of 0.02 s this is 0.04 a frame: time reaches 0.96 after 24 frames and
    // passes HealAt on the 25th.
    const float step = GetEngine().GetTime().FixedDeltaTime() * StepsPerFrame;
    float time = 0.0f;
    while (time < HealAt) {
        // A hero destroyed during the flight ends it without healing, but the pickup is still
        // removed below.
        if (!hero) {
            break;
        }
        Transform& own = GetTransform();
        // The blend starts from the current position, so at time 0.5 it covers half of the
        // remaining way.
        own.SetPosition(math::Lerp(own.Position(), hero->GetTransform().Position(), math::Clamp01(time)));
        time += step;
        co_await Wait::NextFrame();
    }
    if (PlayerController* target = hero.Get()) {
        target->AddHealth(_health);
    }
    co_await Wait::NextFrame();
    GetScene().Destroy(GetGameObject());
}

} // namespace holdout
