#pragma once

#include "engine/core/Math.h"

namespace holdout {

// An axis-aligned box in world units, kept as a centre and half sizes so culling can test it against a
// plane with one dot product per axis. Faces count as inside: a point on the surface is contained and
// two boxes that only touch intersect, which keeps culling and trigger checks on the safe side.
struct Bounds {
    Vec3 center{0.0f};
    Vec3 extents{0.0f};

    Vec3 Min() const { return center - extents; }
    Vec3 Max() const { return center + extents; }
    Vec3 Size() const { return extents * 2.0f; }

    bool Contains(const Vec3& point) const {
        const Vec3 lo = Min();
        const Vec3 hi = Max();
        return point.x >= lo.x && point.x <= hi.x && point.y >= lo.y && point.y <= hi.y && point.z >= lo.z &&
               point.z <= hi.z;
    }

    // Grows the box just enough to take in `point`; a box that already holds it is left as it was.
    void Encapsulate(const Vec3& point) { *this = FromMinMax(glm::min(Min(), point), glm::max(Max(), point)); }
    void Encapsulate(const Bounds& other) {
        *this = FromMinMax(glm::min(Min(), other.Min()), glm::max(Max(), other.Max()));
    }

    bool Intersects(const Bounds& other) const {
        const Vec3 aLo = Min();
        const Vec3 aHi = Max();
        const Vec3 bLo = other.Min();
        const Vec3 bHi = other.Max();
        return aLo.x <= bHi.x && aHi.x >= bLo.x && aLo.y <= bHi.y && aHi.y >= bLo.y && aLo.z <= bHi.z && aHi.z >= bLo.z;
    }

    // Corners may come in either order (a box dragged out from any corner), so they are sorted per axis.
    static Bounds FromMinMax(const Vec3& a, const Vec3& b) {
        const Vec3 lo = glm::min(a, b);
        const Vec3 hi = glm::max(a, b);
        return {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
    }

    friend bool operator==(const Bounds&, const Bounds&) = default;
};

} // namespace holdout
