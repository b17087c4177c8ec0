#pragma once

#include "engine/core/Bounds.h"
#include "engine/core/Math.h"

namespace holdout {

enum class ShapeKind { Box, Sphere, Capsule };

// A collider's shape as authored, in its object's frame and before the object's scale.
struct LocalShape {
    ShapeKind kind = ShapeKind::Box;
    Vec3 center{0.0f};
    Vec3 size{1.0f};     // box: full edge lengths
    float radius = 0.5f; // sphere, capsule
    float height = 2.0f; // capsule: end to end, caps included
    int axis = 1;        // capsule: 0 x, 1 y, 2 z
};

// The same shape placed in the world (or in a body's frame): what Bullet, the area query and the bounds
// are all built from, so they can never disagree about where a collider is.
struct WorldShape {
    ShapeKind kind = ShapeKind::Box;
    Vec3 center{0.0f};
    Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 halfExtents{0.5f};      // box
    float radius = 0.5f;         // sphere, capsule
    float halfSegment = 0.0f;    // capsule: from the centre to either cap's centre
    Vec3 axis{0.0f, 1.0f, 0.0f}; // capsule: unit axis

    // Scale stretches a box per axis; a sphere takes the largest scale; a capsule's length takes the
    // scale along its axis and its radius the larger of the other two. Negative scales count as positive.
    static WorldShape Place(const LocalShape& local, const Vec3& position, const Quat& rotation, const Vec3& scale);

    // This shape carried by a rigid motion (a shape kept in a body's frame, put where the body is).
    WorldShape Moved(const Vec3& framePosition, const Quat& frameRotation) const;
    // The inverse: this world shape seen from a frame at `framePosition`, `frameRotation`.
    WorldShape RelativeTo(const Vec3& framePosition, const Quat& frameRotation) const;

    Bounds ComputeBounds() const;

    // The shortest distance between the shape and the half-line that rises straight up from `origin`
    // (origin + t * (0, 1, 0), t >= 0); zero when they meet. Exact for all three kinds, to float
    // rounding: the sphere and the capsule reduce to point and segment distances, the box to a piecewise
    // quadratic in t whose minimum is found interval by interval. Upright capsules and boxes turned about
    // y alone, the usual ones, take a shortcut with the same result.
    float DistanceToUpwardRay(const Vec3& origin) const;
    // The same, given the shape's highest point (its bounds' top), as a caller holding the bounds has it.
    float DistanceToUpwardRay(const Vec3& origin, float top) const;

    friend bool operator==(const WorldShape&, const WorldShape&) = default;
};

} // namespace holdout
