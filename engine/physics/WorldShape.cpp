#include "engine/physics/WorldShape.h"

#include "engine/physics/SegmentBoxDistance.h"

#include <algorithm>
#include <cmath>

namespace holdout {
namespace {

// Tilts below this (a millionth of a radian, give or take) are float rounding: the shape counts as
// standing straight, which lets the common cases skip the general search.
constexpr float Upright = 1e-6f;

Vec3 AxisVector(int axis) {
    Vec3 v{0.0f};
    v[std::clamp(axis, 0, 2)] = 1.0f;
    return v;
}

float ClosestSegmentSegmentDistanceSquared(const Vec3& p1, const Vec3& q1, const Vec3& p2, const Vec3& q2) {
    // Closest points of two segments, after Ericson, Real-Time Collision Detection 5.1.9.
    const Vec3 d1 = q1 - p1;
    const Vec3 d2 = q2 - p2;
    const Vec3 r = p1 - p2;
    const float a = glm::dot(d1, d1);
    const float e = glm::dot(d2, d2);
    const float f = glm::dot(d2, r);
    constexpr float Tiny = 1e-12f;
    float s = 0.0f;
    float t = 0.0f;
    if (a <= Tiny && e <= Tiny) {
        return glm::dot(r, r);
    }
    if (a <= Tiny) {
        t = std::clamp(f / e, 0.0f, 1.0f);
    } else {
        const float c = glm::dot(d1, r);
        if (e <= Tiny) {
            s = std::clamp(-c / a, 0.0f, 1.0f);
        } else {
            const float b = glm::dot(d1, d2);
            const float denom = a * e - b * b;
            // Parallel segments: any s will do before t is clamped, so start from the first end.
            s = denom > 1e-6f * a * e ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
            t = (b * s + f) / e;
            if (t < 0.0f) {
                t = 0.0f;
                s = std::clamp(-c / a, 0.0f, 1.0f);
            } else if (t > 1.0f) {
                t = 1.0f;
                s = std::clamp((b - c) / a, 0.0f, 1.0f);
            }
        }
    }
    const Vec3 between = (p1 + d1 * s) - (p2 + d2 * t);
    return glm::dot(between, between);
}

float BoxDistanceToUpwardRay(const WorldShape& box, const Vec3& origin, float top) {
    const Quat inverse = glm::conjugate(box.rotation);
    const Vec3 a = inverse * (origin - box.center);
    const Vec3 b = inverse * math::Up;
    const Vec3& e = box.halfExtents;
    // Above the box's highest point the ray only moves away, so t beyond that need not be searched.
    const float end = std::max(0.0f, top - origin.y);
    return std::sqrt(NearestOnSegmentToBox(a, b, e, end).distanceSquared);
}

} // namespace

WorldShape WorldShape::Place(const LocalShape& local, const Vec3& position, const Quat& rotation, const Vec3& scale) {
    const Vec3 s = glm::abs(scale);
    WorldShape shape;
    shape.kind = local.kind;
    shape.rotation = rotation;
    shape.center = position + rotation * (scale * local.center);
    switch (local.kind) {
    case ShapeKind::Box:
        shape.halfExtents = glm::abs(local.size) * s * 0.5f;
        break;
    case ShapeKind::Sphere:
        shape.radius = std::abs(local.radius) * std::max({s.x, s.y, s.z});
        break;
    case ShapeKind::Capsule: {
        const int axis = std::clamp(local.axis, 0, 2);
        const float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
        shape.radius = std::abs(local.radius) * across;
        shape.halfSegment = std::max(0.0f, std::abs(local.height) * s[axis] * 0.5f - shape.radius);
        shape.axis = rotation * AxisVector(axis);
        break;
    }
    }
    return shape;
}

WorldShape WorldShape::Moved(const Vec3& framePosition, const Quat& frameRotation) const {
    WorldShape moved = *this;
    moved.center = framePosition + frameRotation * center;
    moved.rotation = glm::normalize(frameRotation * rotation);
    moved.axis = frameRotation * axis;
    return moved;
}

WorldShape WorldShape::RelativeTo(const Vec3& framePosition, const Quat& frameRotation) const {
    const Quat inverse = glm::conjugate(frameRotation);
    WorldShape relative = *this;
    relative.center = inverse * (center - framePosition);
    relative.rotation = glm::normalize(inverse * rotation);
    relative.axis = inverse * axis;
    return relative;
}

Bounds WorldShape::ComputeBounds() const {
    switch (kind) {
    case ShapeKind::Box: {
        const glm::mat3 m = glm::mat3_cast(rotation);
        Vec3 extents{0.0f};
        for (int column = 0; column < 3; ++column) {
            extents += glm::abs(m[column]) * halfExtents[column];
        }
        return {center, extents};
    }
    case ShapeKind::Sphere:
        return {center, Vec3(radius)};
    case ShapeKind::Capsule:
        return {center, glm::abs(axis) * halfSegment + Vec3(radius)};
    }
    return {center, Vec3(0.0f)};
}

float WorldShape::DistanceToUpwardRay(const Vec3& origin) const {
    return DistanceToUpwardRay(origin, kind == ShapeKind::Box ? ComputeBounds().Max().y : 0.0f);
}

float WorldShape::DistanceToUpwardRay(const Vec3& origin, float top) const {
    switch (kind) {
    case ShapeKind::Sphere: {
        // Level with or above the origin the nearest ray point is straight across; below, the origin.
        const Vec3 d = center - origin;
        const float distance = center.y >= origin.y ? std::sqrt(d.x * d.x + d.z * d.z) : glm::length(d);
        return std::max(0.0f, distance - radius);
    }
    case ShapeKind::Capsule: {
        if (std::abs(axis.x) < Upright && std::abs(axis.z) < Upright) {
            // Standing upright (every walking unit): across, plus the climb to the top cap if below it.
            const float dx = center.x - origin.x;
            const float dz = center.z - origin.z;
            const float dy = std::max(0.0f, origin.y - (center.y + halfSegment));
            return std::max(0.0f, std::sqrt(dx * dx + dy * dy + dz * dz) - radius);
        }
        const Vec3 p = center - axis * halfSegment;
        const Vec3 q = center + axis * halfSegment;
        // The ray point nearest any point of the segment lies no higher than the segment's top.
        const float rise = std::max(0.0f, std::max(p.y, q.y) - origin.y);
        const float d2 = ClosestSegmentSegmentDistanceSquared(p, q, origin, origin + Vec3(0.0f, rise, 0.0f));
        return std::max(0.0f, std::sqrt(d2) - radius);
    }
    case ShapeKind::Box:
        if (std::abs(rotation.x) < Upright && std::abs(rotation.z) < Upright) {
            // Turned about y only (walls, fences, the ground): a rectangle across, and the box's top above.
            const Vec3 local = glm::conjugate(rotation) * (origin - center);
            const float dx = std::max(0.0f, std::abs(local.x) - halfExtents.x);
            const float dz = std::max(0.0f, std::abs(local.z) - halfExtents.z);
            const float dy = std::max(0.0f, local.y - halfExtents.y);
            return std::sqrt(dx * dx + dy * dy + dz * dz);
        }
        return BoxDistanceToUpwardRay(*this, origin, top);
    }
    return 0.0f;
}

} // namespace holdout
