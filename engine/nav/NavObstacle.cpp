/*
 * Tells the navigation world about a box in the way, by one of two routes chosen by the carve
 * flag. A carving box is switched on or off by itself, while a static one marks the scene's whole
 * mesh for rebuilding. Without a navigation system in the engine, registering does nothing.
 */
#include "engine/nav/NavObstacle.h"

#include "engine/content/TypeBuilder.h"
#include "engine/core/Engine.h"
#include "engine/nav/NavigationWorld.h"

namespace holdout {

void NavObstacle::Describe(TypeBuilder<NavObstacle>& t) {
    t.Field("center", &NavObstacle::_center);
    t.Field("size", &NavObstacle::_size);
    t.Field("carve", &NavObstacle::_carve);
}

void NavObstacle::SetCenter(Vec3 center) {
    _center = center;
    // A carving box is measured again every step; a static one needs the mesh rebuilt.
    if (IsActiveAndEnabled() && !_carve) {
        Register(true);
    }
}

void NavObstacle::SetSize(Vec3 size) {
    _size = size;
    if (IsActiveAndEnabled() && !_carve) {
        Register(true);
    }
}

void NavObstacle::SetCarve(bool carve) {
    if (carve == _carve) {
        return;
    }
    const bool live = IsActiveAndEnabled();
    if (live) {
        // Register picks its route from _carve, so the box must be taken off under the old value
        // before it is put on under the new one.
        Register(false);
    }
    _carve = carve;
    if (live) {
        Register(true);
    }
}

std::array<Vec3, 8> NavObstacle::WorldCorners() const {
    const Transform& t = GetTransform();
    const Vec3 h = _size * 0.5f;
    std::array<Vec3, 8> corners{};
    for (int i = 0; i < 8; ++i) {
        // Bit 4 picks y, which puts corners 0 to 3 at the bottom; corner 5 is (+x, +y, -z).
        const Vec3 sign((i & 1) ? 1.0f : -1.0f, (i & 4) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f);
        corners[static_cast<size_t>(i)] = t.TransformPoint(_center + sign * h);
    }
    return corners;
}

void NavObstacle::OnEnable() {
    Register(true);
}

void NavObstacle::OnDisable() {
    Register(false);
}

void NavObstacle::Register(bool on) {
    auto* world = GetEngine().GetSystem<NavigationWorld>();
    if (world == nullptr) {
        return;
    }
    if (_carve) {
        world->SetCarving(*this, on);
    } else {
        world->StaticGeometryChanged(GetScene());
    }
}

} // namespace holdout
