#pragma once

#include "engine/core/Math.h"

namespace holdout {

// A half-line in world space. Cameras hand these out for taps; the direction is unit length when it
// comes from a camera, so GetPoint takes a distance in world units.
struct Ray {
    Vec3 origin{0.0f};
    Vec3 direction{0.0f, 0.0f, 1.0f};

    Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

} // namespace holdout
