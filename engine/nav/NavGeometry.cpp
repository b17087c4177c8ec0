/*
 * Gathers what a navmesh is baked from: ground quads become indexed triangles and boxes become
 * flat outlines with a height span. Outlines come from a convex hull over x and z alone, so the
 * heights are tracked beside it. Calls may come in any order, since adding only appends.
 */
#include "engine/nav/NavGeometry.h"

#include <algorithm>

namespace holdout {
namespace {

// Positive when o, a, b turn counter-clockwise, zero when they lie on one line.
float Cross(const Vec2& o, const Vec2& a, const Vec2& b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Monotone chain: a rotated or tilted box seen from above is the hull of its corners.
std::vector<Vec2> ConvexHull(std::vector<Vec2> points) {
    std::sort(points.begin(), points.end(),
              [](const Vec2& a, const Vec2& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    std::vector<Vec2> hull(points.size() * 2);
    size_t k = 0;
    for (const Vec2& p : points) {
        // Zero counts as a wrong turn too, so repeated points and points along an edge drop out.
        while (k >= 2 && Cross(hull[k - 2], hull[k - 1], p) <= 0.0f) {
            --k;
        }
        hull[k++] = p;
    }
    // Keeps the upper pass from popping the finished lower chain, whose last point it starts from.
    const size_t lower = k + 1;
    for (auto it = points.rbegin() + 1; it != points.rend(); ++it) {
        while (k >= lower && Cross(hull[k - 2], hull[k - 1], *it) <= 0.0f) {
            --k;
        }
        hull[k++] = *it;
    }
    hull.resize(k > 1 ? k - 1 : k);
    return hull;
}

} // namespace

void NavGeometry::AddGround(const std::array<Vec3, 4>& corners) {
    const int base = static_cast<int>(vertices.size());
    vertices.insert(vertices.end(), corners.begin(), corners.end());
    // Recast judges slope from the winding, and a mirrored transform flips it.
    const Vec3 normal = glm::cross(corners[1] - corners[0], corners[2] - corners[0]);
    if (normal.y >= 0.0f) {
        triangles.insert(triangles.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    } else {
        triangles.insert(triangles.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
    }
}

void NavGeometry::AddBlocker(const std::array<Vec3, 8>& corners, float clearance) {
    Blocker blocker;
    blocker.minY = corners[0].y;
    blocker.maxY = corners[0].y;
    std::vector<Vec2> points;
    for (const Vec3& c : corners) {
        points.emplace_back(c.x, c.z);
        blocker.minY = std::min(blocker.minY, c.y);
        blocker.maxY = std::max(blocker.maxY, c.y);
    }
    blocker.minY -= clearance;
    blocker.outline = ConvexHull(std::move(points));
    // A box flattened to a line when seen from above leaves two points and covers no ground.
    if (blocker.outline.size() >= 3) {
        blockers.push_back(std::move(blocker));
    }
}

Bounds NavGeometry::GroundBounds() const {
    if (vertices.empty()) {
        return {};
    }
    // Starts from a real vertex, so the world origin is not drawn into the bounds.
    Bounds bounds{vertices.front(), Vec3(0.0f)};
    for (const Vec3& v : vertices) {
        bounds.Encapsulate(v);
    }
    return bounds;
}

} // namespace holdout
