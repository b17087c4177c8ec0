#pragma once

#include <array>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace holdout {

template <typename T> class TypeBuilder;

// Marks its object as walkable ground: a rectangle of `size` (along the object's x and z) centred on the
// object, in the object's own frame, so it turns, tilts and scales with it. The navmesh is built from
// these when a scene starts; switching one on or off later rebuilds the whole mesh.
class NavSurface final : public Behaviour {
public:
    static void Describe(TypeBuilder<NavSurface>& t);

    Vec2 Size() const { return _size; }
    void SetSize(Vec2 size);

    // Corners in world space, in order round the edge.
    std::array<Vec3, 4> WorldCorners() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    void Changed();

    Vec2 _size{10.0f, 10.0f};
};

} // namespace holdout
