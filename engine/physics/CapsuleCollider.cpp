/*
 * Holds a capsule's authored size and hands it to the physics code as a LocalShape. Each setter
 * stores its value first and then calls ShapeChanged, so a rebuild that reads ShapeInLocalSpace
 * finds the new value.
 */
#include "engine/physics/CapsuleCollider.h"
#include "engine/content/TypeBuilder.h"

#include <cmath>

namespace holdout {

void CapsuleCollider::SetCenter(const Vec3& center) {
    _center = center;
    ShapeChanged();
}

void CapsuleCollider::SetRadius(float radius) {
    // A negative radius is mirrored, so -0.5 is stored as 0.5.
    _radius = std::abs(radius);
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    _height = std::abs(height);
    ShapeChanged();
}

void CapsuleCollider::SetDirection(CapsuleDirection direction) {
    _direction = direction;
    ShapeChanged();
}

LocalShape CapsuleCollider::ShapeInLocalSpace() const {
    LocalShape shape;
    shape.kind = ShapeKind::Capsule;
    shape.center = _center;
    shape.radius = _radius;
    shape.height = _height;
    // The enum's order gives the axis index: X is 0, Y is 1, Z is 2.
    shape.axis = static_cast<int>(_direction);
    return shape;
}

void CapsuleCollider::Describe(TypeBuilder<CapsuleCollider>& t) {
    t.Property("isTrigger", &CapsuleCollider::IsTrigger, &CapsuleCollider::SetIsTrigger);
    t.Field("center", &CapsuleCollider::_center);
    t.Field("radius", &CapsuleCollider::_radius).Min(0.0);
    t.Field("height", &CapsuleCollider::_height).Min(0.0);
    t.Field("direction", &CapsuleCollider::_direction);
}

} // namespace holdout
