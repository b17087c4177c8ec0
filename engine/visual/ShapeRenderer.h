#pragma once

#include <array>
#include <string_view>

#include "engine/content/EnumNames.h"
#include "engine/content/TypeBuilderFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace holdout {

// The primitive a shape is drawn as. Every one fits a unit cube centred on the origin before its size
// is applied: a box of size (1, 2, 1) is one unit wide and two tall, a capsule of size (0.6, 1.8, 0.6)
// stands 1.8 tall with a radius of 0.3, a plane is flat (y is ignored) and faces up.
enum class PrimitiveShape { Box, Sphere, Capsule, Cylinder, Cone, Plane };

// What part of a body a shape plays, which decides how the object's animation moves it: the body bobs
// when running and leans into a strike, arms and legs swing, a head nods. Every part falls over with the
// body in a death state. Static shapes (walls, pads) keep None and only flash.
enum class ShapeMotion { None, Body, Head, LeftArm, RightArm, LeftLeg, RightLeg, Spin };

template <> struct EnumNames<PrimitiveShape> {
    static constexpr std::array<std::string_view, 6> Names{"Box", "Sphere", "Capsule", "Cylinder", "Cone", "Plane"};
};

template <> struct EnumNames<ShapeMotion> {
    static constexpr std::array<std::string_view, 8> Names{"None",     "Body",    "Head",     "LeftArm",
                                                           "RightArm", "LeftLeg", "RightLeg", "Spin"};
};

// How an object looks on screen: one coloured primitive placed relative to the object's transform. An
// object may carry several (a body, a head, two arms), each with its own offset; every kind of object
// gets its look from content, so a runner and a tank zombie are told apart by colour and shape alone.
class ShapeRenderer final : public Component {
public:
    static void Describe(TypeBuilder<ShapeRenderer>& t);

    PrimitiveShape Shape() const { return _shape; }
    void SetShape(PrimitiveShape shape) { _shape = shape; }
    Color GetColor() const { return _color; }
    void SetColor(Color color) { _color = color; }
    // Full extents along the object's local axes (scaled further by the transform's scale).
    Vec3 Size() const { return _size; }
    void SetSize(Vec3 size) { _size = size; }
    // Centre of the shape in the object's local frame.
    Vec3 Offset() const { return _offset; }
    void SetOffset(Vec3 offset) { _offset = offset; }
    // Euler degrees (applied z, x, y, like a transform's) of the shape inside the object.
    Vec3 Rotation() const { return _rotation; }
    void SetRotation(Vec3 degrees) { _rotation = degrees; }
    ShapeMotion Motion() const { return _motion; }
    void SetMotion(ShapeMotion motion) { _motion = motion; }
    bool CastShadow() const { return _castShadow; }
    void SetCastShadow(bool cast) { _castShadow = cast; }
    // Lit shapes get the sun and the ambient light; an unlit one shows its colour as is (glows, pads).
    bool Lit() const { return _lit; }
    void SetLit(bool lit) { _lit = lit; }
    bool Visible() const { return _visible; }
    void SetVisible(bool visible) { _visible = visible; }

    // Turns the shapes of this object white for a moment (a hit). Counted in unscaled seconds since the
    // start of the run, so a flash still fades while the game is paused.
    void Flash(float seconds = 0.12f);
    // 0..1: how white the shape is drawn at `unscaledNow`.
    float FlashAmount(double unscaledNow) const;

private:
    PrimitiveShape _shape = PrimitiveShape::Box;
    Color _color{0.8f, 0.8f, 0.8f, 1.0f};
    Vec3 _size{1.0f, 1.0f, 1.0f};
    Vec3 _offset{0.0f, 0.0f, 0.0f};
    Vec3 _rotation{0.0f, 0.0f, 0.0f};
    ShapeMotion _motion = ShapeMotion::None;
    bool _castShadow = true;
    bool _lit = true;
    bool _visible = true;
    double _flashStart = -1.0;
    float _flashSeconds = 0.0f;
};

} // namespace holdout
