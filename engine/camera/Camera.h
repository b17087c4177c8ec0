#pragma once

#include <string_view>

#include "engine/camera/Frustum.h"
#include "engine/camera/Ray.h"
#include "engine/core/Bounds.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace holdout {

class Scene;

// A perspective view from its object's transform: it looks along the transform's forward (+z of its
// rotation) with the transform's up as screen up; the transform's scale is ignored.
//
// Screen points are in pixels of the render target with the origin at the top-left and y growing
// downwards, as touches and the mouse arrive from the input layer; z is the distance in front of the
// camera along its forward, negative behind it. Viewport points are the same with x, y scaled to 0..1.
//
// Matrices follow OpenGL: view space looks down -z, clip depth runs -1..1. The view matrix carries the
// left-handed authoring frame over to that, so what is to the camera's right lands on the right of the
// screen.
class Camera final : public Component {
public:
    static constexpr std::string_view MainCameraTag = "MainCamera";

    // Vertical field of view in degrees. Settings the projection cannot use (a field of view outside
    // 0.01..179, near <= 0, far <= near) are clamped when the matrices are built; the getters still
    // return what was set, so content round-trips unchanged.
    float FieldOfView() const { return _fieldOfView; }
    void SetFieldOfView(float degrees) { _fieldOfView = degrees; }
    float NearClipPlane() const { return _near; }
    void SetNearClipPlane(float distance) { _near = distance; }
    float FarClipPlane() const { return _far; }
    void SetFarClipPlane(float distance) { _far = distance; }

    // Size of the render target in pixels; the window keeps it current. A minimised window reports
    // zero, so each side is kept at one pixel at least to keep the matrices finite.
    Vec2 PixelSize() const { return _pixelSize; }
    void SetPixelSize(Vec2 pixels);
    // Width over height.
    float Aspect() const { return _pixelSize.x / _pixelSize.y; }

    Mat4 ViewMatrix() const;
    Mat4 ProjectionMatrix() const;
    Mat4 ViewProjection() const { return ProjectionMatrix() * ViewMatrix(); }
    Frustum GetFrustum() const { return Frustum::FromMatrix(ViewProjection()); }
    // Whether any part of the box may be in view; see Frustum::TestAabb.
    bool IsVisible(const Bounds& box) const { return GetFrustum().TestAabb(box); }

    // A point behind the camera still gets x, y (mirrored through the centre, as the projection does),
    // so callers placing labels should check z > 0 first.
    Vec3 WorldToScreenPoint(const Vec3& world) const;
    // The inverse of WorldToScreenPoint for z > 0: the world point at that pixel, z units ahead.
    Vec3 ScreenToWorldPoint(const Vec3& screenWithDepth) const;
    Vec3 WorldToViewportPoint(const Vec3& world) const;
    Vec3 ViewportToWorldPoint(const Vec3& viewportWithDepth) const;
    // Starts on the near plane under the pixel and points away from the camera, unit length.
    Ray ScreenPointToRay(Vec2 screen) const;
    Ray ViewportPointToRay(Vec2 viewport) const;

    // The first camera on an active object tagged MainCamera, else the first camera on any active
    // object, in hierarchy order; null when there is none. Objects already marked for destruction are
    // passed over so a camera swap within one frame picks the new camera. Scans the scene on every
    // call: keep the result (as a Ref) rather than calling this per object per frame.
    static Camera* Main(const Scene& scene);

private:
    // The clip values actually used: a zero or inverted range would make the projection singular.
    struct Clip {
        float fovRadians;
        float tanHalfFov;
        float nearPlane;
        float farPlane;
    };
    Clip SafeClip() const;
    // Viewport x, y (top-left origin) to normalised device x, y (centre origin, y up), and back.
    static Vec2 ViewportToNdc(Vec2 viewport) { return {viewport.x * 2.0f - 1.0f, 1.0f - viewport.y * 2.0f}; }
    static Vec2 NdcToViewport(Vec2 ndc) { return {(ndc.x + 1.0f) * 0.5f, (1.0f - ndc.y) * 0.5f}; }
    // Camera-space direction (x right, y up, z forward) through an NDC point, with z = 1.
    Vec3 DirectionThrough(Vec2 ndc) const;

    float _fieldOfView = 60.0f;
    float _near = 0.3f;
    float _far = 1000.0f;
    Vec2 _pixelSize{540.0f, 960.0f};
};

} // namespace holdout
