#pragma once

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace holdout {

class Collider;
class RigidBody;

// What OnCollisionEnter tells each of the two objects, from its own side.
struct Collision {
    Ref<Collider> collider;     // the other object's collider
    Ref<RigidBody> body;        // the body that collider moves with; empty for a static collider
    Ref<Collider> thisCollider; // the receiving object's own collider in this contact
    Vec3 point{0.0f};           // a world point of the contact (the deepest one)
    Vec3 normal{0.0f};          // unit, pointing from the other collider toward this one
    // This side's velocity minus the other's, as they met (before the step resolved the contact).
    Vec3 relativeVelocity{0.0f};
};

} // namespace holdout
