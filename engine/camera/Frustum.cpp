#include "engine/camera/Frustum.h"

namespace holdout {

namespace {

Vec4 Row(const Mat4& m, int row) {
    return {m[0][row], m[1][row], m[2][row], m[3][row]};
}

Frustum::Plane Normalized(const Vec4& p) {
    const float length = glm::length(Vec3(p));
    if (length < 1e-20f) {
        // A degenerate matrix gives nothing to cull against; a plane that every point is in front of keeps
        // the test conservative rather than hiding the whole scene.
        return {Vec3(0.0f), 1.0f};
    }
    return {Vec3(p) / length, p.w / length};
}

} // namespace

Frustum Frustum::FromMatrix(const Mat4& viewProjection) {
    // A point is visible when -w <= x, y, z <= w in clip space; each inequality is a plane
    // (row3 ± rowN)·p >= 0 in the matrix's source space.
    const Vec4 x = Row(viewProjection, 0);
    const Vec4 y = Row(viewProjection, 1);
    const Vec4 z = Row(viewProjection, 2);
    const Vec4 w = Row(viewProjection, 3);
    Frustum f;
    f._planes[static_cast<int>(Side::Left)] = Normalized(w + x);
    f._planes[static_cast<int>(Side::Right)] = Normalized(w - x);
    f._planes[static_cast<int>(Side::Bottom)] = Normalized(w + y);
    f._planes[static_cast<int>(Side::Top)] = Normalized(w - y);
    f._planes[static_cast<int>(Side::Near)] = Normalized(w + z);
    f._planes[static_cast<int>(Side::Far)] = Normalized(w - z);
    return f;
}

bool Frustum::ContainsPoint(const Vec3& point) const {
    for (const Plane& plane : _planes) {
        if (plane.Distance(point) < 0.0f) {
            return false;
        }
    }
    return true;
}

bool Frustum::TestAabb(const Bounds& box) const {
    for (const Plane& plane : _planes) {
        // How far the box reaches towards the plane's inside: its half sizes projected on the normal.
        const float reach = glm::dot(glm::abs(plane.normal), glm::abs(box.extents));
        if (plane.Distance(box.center) + reach < 0.0f) {
            return false;
        }
    }
    return true;
}

} // namespace holdout
