#pragma once

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace holdout {

class Collider;
class RigidBody;

struct RaycastHit {
    Ref<Collider> collider;
    Ref<RigidBody> body; // empty for a static collider
    Vec3 point{0.0f};
    Vec3 normal{0.0f}; // unit, facing back along the ray
    float distance = 0.0f;
};

// Whether ray queries see trigger colliders.
enum class QueryTriggers { Collide, Ignore };

} // namespace holdout
