#pragma once

#include "engine/core/Math.h"

namespace holdout {

// One point of an effect, as the renderer draws it.
struct Particle {
    Vec3 position{0.0f}; // world space, as of the last simulation step (or the emission)
    Vec3 velocity{0.0f}; // units per second, in the emitter's simulation space
    Vec3 local{0.0f};    // position in the emitter's own frame; only used in local space
    Color color;
    float size = 0.1f;
    float age = 0.0f;      // seconds since emission
    float lifetime = 1.0f; // seconds it lives
};

} // namespace holdout
