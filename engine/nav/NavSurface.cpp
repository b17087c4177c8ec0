/*
 * Turns a flat rectangle into world-space ground corners and marks the scene's navmesh stale
 * whenever the rectangle appears, disappears or is resized while live.
 */
#include "engine/nav/NavSurface.h"

#include "engine/content/TypeBuilder.h"
#include "engine/core/Engine.h"
#include "engine/nav/NavigationWorld.h"

namespace holdout {

void NavSurface::Describe(TypeBuilder<NavSurface>& t) {
    t.Field("size", &NavSurface::_size);
}

void NavSurface::SetSize(Vec2 size) {
    _size = size;
    if (IsActiveAndEnabled()) {
        Changed();
    }
}

std::array<Vec3, 4> NavSurface::WorldCorners() const {
    const Transform& t = GetTransform();
    const float x = _size.x * 0.5f;
    const float z = _size.y * 0.5f;
    // This order makes the normal of the first three corners point up on an unrotated object. The
    // y of _size runs along z.
    return {t.TransformPoint(Vec3(-x, 0.0f, -z)), t.TransformPoint(Vec3(-x, 0.0f, z)),
            t.TransformPoint(Vec3(x, 0.0f, z)), t.TransformPoint(Vec3(x, 0.0f, -z))};
}

void NavSurface::OnEnable() {
    Changed();
}

void NavSurface::OnDisable() {
    Changed();
}

void NavSurface::Changed() {
    if (auto* world = GetEngine().GetSystem<NavigationWorld>()) {
        world->StaticGeometryChanged(GetScene());
    }
}

} // namespace holdout
