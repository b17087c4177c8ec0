/*
 * Holds a box's centre and edge lengths and hands them out as a LocalShape; each setter stores its
 * value before calling ShapeChanged.
 */
#include "engine/physics/BoxCollider.h"
#include "engine/content/TypeBuilder.h"

#include <glm/common.hpp>

namespace holdout {

void BoxCollider::SetCenter(const Vec3& center) {
    _center = center;
    ShapeChanged();
}

void BoxCollider::SetSize(const Vec3& size) {
    // Edge lengths are kept non-negative: (-2, 1, 3) is stored as (2, 1, 3).
    _size = glm::abs(size);
    ShapeChanged();
}

LocalShape BoxCollider::ShapeInLocalSpace() const {
    LocalShape shape;
    shape.kind = ShapeKind::Box;
    shape.center = _center;
    shape.size = _size;
    return shape;
}

void BoxCollider::Describe(TypeBuilder<BoxCollider>& t) {
    t.Property("isTrigger", &BoxCollider::IsTrigger, &BoxCollider::SetIsTrigger);
    t.Field("center", &BoxCollider::_center);
    // Bound through SetSize rather than as a field, so a size set this way loses its signs too.
    t.Property("size", &BoxCollider::Size, &BoxCollider::SetSize);
}

} // namespace holdout
