/*
 * Credits each catch to the backpack's jeton count through AddJeton, and passes a throw on to the
 * physics body when there is one.
 */
#include "game/economy/Jeton.h"

#include "engine/content/TypeBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/physics/RigidBody.h"
#include "game/economy/ResourcesController.h"

namespace holdout {

void Jeton::Describe(TypeBuilder<Jeton>& /*t*/) {}

void Jeton::Force(Vec3 force) {
    if (RigidBody* body = Body()) {
        body->AddForce(force, ForceMode::Force);
    }
}

void Jeton::Credit(ResourcesController& backpack) {
    backpack.AddJeton();
}

} // namespace holdout
