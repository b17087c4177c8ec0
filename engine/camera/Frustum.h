#pragma once

#include <array>

#include "engine/core/Bounds.h"
#include "engine/core/Math.h"

namespace holdout {

// The six planes bounding what a camera sees, each with its normal pointing into the visible volume.
class Frustum {
public:
    enum class Side { Left, Right, Bottom, Top, Near, Far };

    // A plane as n·p + d = 0 with |n| = 1, so Distance gives world units (signed,
    // positive on the visible side).
    struct Plane {
        Vec3 normal{0.0f, 0.0f, 1.0f};
        float d = 0.0f;

        float Distance(const Vec3& point) const { return glm::dot(normal, point) + d; }
    };

    // Reads the planes straight out of an OpenGL-style view-projection (clip depth -1..1), so they are in
    // the space the matrix maps from: world space for a camera's ViewProjection.
    static Frustum FromMatrix(const Mat4& viewProjection);

    const Plane& GetPlane(Side side) const { return _planes[static_cast<int>(side)]; }
    const std::array<Plane, 6>& Planes() const { return _planes; }

    // True when the point lies inside or on every plane.
    bool ContainsPoint(const Vec3& point) const;
    // True when the box may be at least partly visible. A box is rejected only when it lies wholly
    // behind one plane, so a visible box is never culled; a box just off a corner may still pass.
    bool TestAabb(const Bounds& box) const;

private:
    std::array<Plane, 6> _planes{};
};

} // namespace holdout
