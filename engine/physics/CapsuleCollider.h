#pragma once

#include <array>
#include <string_view>

#include "engine/content/EnumNames.h"
#include "engine/content/TypeBuilderFwd.h"
#include "engine/physics/Collider.h"

namespace holdout {

// The capsule's long axis in the object's frame.
enum class CapsuleDirection { X, Y, Z };

template <> struct EnumNames<CapsuleDirection> {
    static constexpr std::array<std::string_view, 3> Names{"X", "Y", "Z"};
};

// A capsule around `center`: `height` end to end along `direction`, caps of `radius`. A height below
// twice the radius leaves a sphere.
class CapsuleCollider final : public Collider {
public:
    Vec3 Center() const { return _center; }
    void SetCenter(const Vec3& center);
    float Radius() const { return _radius; }
    void SetRadius(float radius);
    float Height() const { return _height; }
    void SetHeight(float height);
    CapsuleDirection Direction() const { return _direction; }
    void SetDirection(CapsuleDirection direction);

    LocalShape ShapeInLocalSpace() const override;

    static void Describe(TypeBuilder<CapsuleCollider>& t);

private:
    Vec3 _center{0.0f};
    float _radius = 0.5f;
    float _height = 2.0f;
    CapsuleDirection _direction = CapsuleDirection::Y;
};

} // namespace holdout
