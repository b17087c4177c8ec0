#pragma once

#include "engine/content/TypeBuilderFwd.h"
#include "engine/physics/Collider.h"

namespace holdout {

// A sphere of `radius` around `center` (object frame); the object's largest scale scales the radius.
class SphereCollider final : public Collider {
public:
    Vec3 Center() const { return _center; }
    void SetCenter(const Vec3& center);
    float Radius() const { return _radius; }
    void SetRadius(float radius);

    LocalShape ShapeInLocalSpace() const override;

    static void Describe(TypeBuilder<SphereCollider>& t);

private:
    Vec3 _center{0.0f};
    float _radius = 0.5f;
};

} // namespace holdout
