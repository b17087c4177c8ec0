#pragma once

#include "engine/content/TypeBuilderFwd.h"
#include "engine/physics/Collider.h"

namespace holdout {

// An oriented box: `size` edge lengths around `center`, both in the object's frame.
class BoxCollider final : public Collider {
public:
    Vec3 Center() const { return _center; }
    void SetCenter(const Vec3& center);
    Vec3 Size() const { return _size; }
    void SetSize(const Vec3& size);

    LocalShape ShapeInLocalSpace() const override;

    static void Describe(TypeBuilder<BoxCollider>& t);

private:
    Vec3 _center{0.0f};
    Vec3 _size{1.0f};
};

} // namespace holdout
