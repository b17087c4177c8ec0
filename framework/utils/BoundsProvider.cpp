/*
 * Exposes an editable local box and converts it to a world box by transforming its eight corners.
 */
#include "framework/utils/BoundsProvider.h"

#include "engine/content/TypeBuilder.h"
#include "engine/core/Transform.h"

namespace holdout {

void BoundsProvider::Describe(TypeBuilder<BoundsProvider>& t) {
    t.Property("center", &BoundsProvider::Center, &BoundsProvider::SetCenter);
    t.Property("size", &BoundsProvider::Size, &BoundsProvider::SetSize);
}

Bounds BoundsProvider::WorldBounds() const {
    const Transform& transform = GetTransform();
    const Vec3 half = _size * 0.5f;
    // Corner 0 seeds the box, so the world origin is not drawn in.
    Bounds world{transform.TransformPoint(_center - half), Vec3{0.0f}};
    for (int corner = 1; corner < 8; ++corner) {
        // Each bit picks one axis's sign: corner 5 (binary 101) gives +1, -1, +1.
        const Vec3 sign{(corner & 1) ? 1.0f : -1.0f, (corner & 2) ? 1.0f : -1.0f, (corner & 4) ? 1.0f : -1.0f};
        world.Encapsulate(transform.TransformPoint(_center + sign * half));
    }
    return world;
}

} // namespace holdout
