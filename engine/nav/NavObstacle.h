#pragma once

#include <array>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace holdout {

template <typename T> class TypeBuilder;

// A box walkers go round: `center` and `size` in the object's own frame. A static one is baked into the
// navmesh when the scene starts. A carving one is cut out of the mesh while it is enabled and its object
// active, and put back when either is switched off, so a wall that is built or broken opens or closes
// its way within a frame or two; it follows its object if that moves.
class NavObstacle final : public Behaviour {
public:
    static void Describe(TypeBuilder<NavObstacle>& t);

    Vec3 Center() const { return _center; }
    void SetCenter(Vec3 center);
    Vec3 Size() const { return _size; }
    void SetSize(Vec3 size);
    bool Carve() const { return _carve; }
    void SetCarve(bool carve);

    // Corners in world space: the four at local -y, then the four at +y.
    std::array<Vec3, 8> WorldCorners() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    void Register(bool on);

    Vec3 _center{0.0f};
    Vec3 _size{1.0f};
    bool _carve = false;
};

} // namespace holdout
