#pragma once

#include <array>
#include <vector>

#include "engine/core/Math.h"

namespace holdout {

// One drawn copy of a unit mesh: where it is and how it is coloured.
struct ShapeInstance {
    Mat4 model{1.0f};
    Vec4 color{1.0f};
    // x: flash (0..1 towards white), y: lit (0 or 1), z: checker tile size (0 = plain), w: unused.
    Vec4 params{0.0f, 1.0f, 0.0f, 0.0f};
};

enum class MeshId { Box, Sphere, Cylinder, Cone, Plane };
inline constexpr int MeshCount = 5;

// The unit primitives every shape is drawn from, each fitting the cube -0.5..0.5 (the plane lies in
// y = 0 facing up). Each mesh has its own instance buffer, so one call draws every copy of it.
class MeshLibrary {
public:
    MeshLibrary();
    ~MeshLibrary();
    MeshLibrary(const MeshLibrary&) = delete;
    MeshLibrary& operator=(const MeshLibrary&) = delete;

    void DrawInstanced(MeshId mesh, const std::vector<ShapeInstance>& instances) const;

private:
    struct Gpu {
        unsigned vao = 0;
        unsigned vertices = 0;
        unsigned indices = 0;
        unsigned instances = 0;
        int indexCount = 0;
    };
    std::array<Gpu, MeshCount> _meshes{};
};

} // namespace holdout
