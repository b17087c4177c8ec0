#pragma once

#include <array>
#include <vector>

#include "engine/core/Bounds.h"
#include "engine/core/Math.h"

namespace holdout {

// What a navmesh is built from, in world space: walkable ground as triangles, and the static blockers
// that are cut out of it before the mesh is shrunk by the walker's radius.
struct NavGeometry {
    // A blocker as its outline seen from above (convex, any winding) and the heights it spans.
    struct Blocker {
        std::vector<Vec2> outline; // (x, z)
        float minY = 0.0f;
        float maxY = 0.0f;
    };

    std::vector<Vec3> vertices;
    std::vector<int> triangles; // three vertex indexes each, wound to face up
    std::vector<Blocker> blockers;

    // A quad of ground given by its corners in order round the edge.
    void AddGround(const std::array<Vec3, 4>& corners);
    // A box by its eight corners. Ground up to `clearance` below the box is blocked too: a walker's head
    // would hit it.
    void AddBlocker(const std::array<Vec3, 8>& corners, float clearance);

    bool HasGround() const { return !triangles.empty(); }
    Bounds GroundBounds() const;
};

} // namespace holdout
