/*
 * Holds a sphere's centre and radius unscaled; both setters store first, then call ShapeChanged,
 * and ShapeInLocalSpace copies the current values out.
 */
#include "engine/physics/SphereCollider.h"
#include "engine/content/TypeBuilder.h"

#include <cmath>

namespace holdout {

void SphereCollider::SetCenter(const Vec3& center) {
    _center = center;
    ShapeChanged();
}

void SphereCollider::SetRadius(float radius) {
    // A negative radius loses its sign: -2 is stored as 2.
    _radius = std::abs(radius);
    ShapeChanged();
}

LocalShape SphereCollider::ShapeInLocalSpace() const {
    LocalShape shape;
    shape.kind = ShapeKind::Sphere;
    shape.center = _center;
    shape.radius = _radius;
    return shape;
}

void SphereCollider::Describe(TypeBuilder<SphereCollider>& t) {
    t.Property("isTrigger", &SphereCollider::IsTrigger, &SphereCollider::SetIsTrigger);
    t.Field("center", &SphereCollider::_center);
    // Bound to the member rather than SetRadius, so the lower bound is given here again.
    t.Field("radius", &SphereCollider::_radius).Min(0.0);
}

} // namespace holdout
