#pragma once

#include "engine/content/TypeBuilderFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace holdout {

class Scene;

// The look of a scene as a whole: sky, sun, fog and the ground the fight stands on. One per scene; a
// scene without one is drawn with these defaults and no ground (the menus are covered by their UI).
class RenderSettings final : public Component {
public:
    static void Describe(TypeBuilder<RenderSettings>& t);

    Color SkyColor() const { return _skyColor; }
    // Where the sunlight comes from, as Euler degrees of the light's rotation (its forward is the ray).
    Vec3 SunRotation() const { return _sunRotation; }
    Vec3 SunDirection() const;
    Color SunColor() const { return _sunColor; }
    Color AmbientColor() const { return _ambientColor; }
    // Linear fog between these distances from the camera, towards the fog colour.
    Color FogColor() const { return _fogColor; }
    float FogStart() const { return _fogStart; }
    float FogEnd() const { return _fogEnd; }
    float ShadowStrength() const { return _shadowStrength; }

    bool DrawGround() const { return _drawGround; }
    void SetDrawGround(bool draw) { _drawGround = draw; }
    Color GroundColor() const { return _groundColor; }
    void SetGroundColor(Color color) { _groundColor = color; }
    // A second colour laid in a checker of `groundTile` units, so movement reads on a flat field.
    Color GroundAltColor() const { return _groundAltColor; }
    float GroundTile() const { return _groundTile; }
    // Width and depth of the ground, centred on `groundCenter`.
    Vec2 GroundSize() const { return _groundSize; }
    Vec3 GroundCenter() const { return _groundCenter; }

    // The first one on an active object, or null.
    static RenderSettings* Find(const Scene& scene);

private:
    Color _skyColor{0.62f, 0.74f, 0.86f, 1.0f};
    Vec3 _sunRotation{50.0f, -30.0f, 0.0f};
    Color _sunColor{1.0f, 0.96f, 0.88f, 1.0f};
    Color _ambientColor{0.45f, 0.48f, 0.55f, 1.0f};
    Color _fogColor{0.62f, 0.74f, 0.86f, 1.0f};
    float _fogStart = 30.0f;
    float _fogEnd = 90.0f;
    float _shadowStrength = 0.45f;
    bool _drawGround = false;
    Color _groundColor{0.42f, 0.62f, 0.3f, 1.0f};
    Color _groundAltColor{0.39f, 0.58f, 0.28f, 1.0f};
    float _groundTile = 2.0f;
    Vec2 _groundSize{120.0f, 120.0f};
    Vec3 _groundCenter{0.0f, 0.0f, 0.0f};
};

} // namespace holdout
