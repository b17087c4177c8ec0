#include "engine/camera/Camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace holdout {

namespace {

constexpr float MinFov = 0.01f;
constexpr float MaxFov = 179.0f;
constexpr float MinNear = 1e-4f;

// Keeps a point in the camera's own plane from dividing by zero; it lands far off screen instead.
float NonZero(float w) {
    constexpr float Tiny = 1e-12f;
    if (std::abs(w) >= Tiny) {
        return w;
    }
    return w < 0.0f ? -Tiny : Tiny;
}

} // namespace

void Camera::SetPixelSize(Vec2 pixels) {
    _pixelSize = glm::max(pixels, Vec2(1.0f));
}

Camera::Clip Camera::SafeClip() const {
    const float fov = std::clamp(_fieldOfView, MinFov, MaxFov);
    const float nearPlane = std::max(_near, MinNear);
    const float farPlane = std::max(_far, nearPlane * 1.001f);
    return {glm::radians(fov), std::tan(glm::radians(fov) * 0.5f), nearPlane, farPlane};
}

Mat4 Camera::ViewMatrix() const {
    const Transform& t = GetTransform();
    const Quat rotation = t.Rotation();
    const Vec3 position = t.Position();
    const Vec3 right = rotation * math::Right;
    const Vec3 up = rotation * math::Up;
    const Vec3 forward = rotation * math::Forward;
    // Rows are the camera's axes, with forward negated: OpenGL looks down -z, our cameras look down +z.
    // Flipping that one axis is also what turns the left-handed authoring frame into GL's right-handed
    // view space without mirroring the picture.
    Mat4 view(1.0f);
    for (int i = 0; i < 3; ++i) {
        view[i][0] = right[i];
        view[i][1] = up[i];
        view[i][2] = -forward[i];
    }
    view[3][0] = -glm::dot(right, position);
    view[3][1] = -glm::dot(up, position);
    view[3][2] = glm::dot(forward, position);
    return view;
}

Mat4 Camera::ProjectionMatrix() const {
    const Clip clip = SafeClip();
    return glm::perspectiveRH_NO(clip.fovRadians, Aspect(), clip.nearPlane, clip.farPlane);
}

Vec3 Camera::DirectionThrough(Vec2 ndc) const {
    const float tanHalf = SafeClip().tanHalfFov;
    return {ndc.x * tanHalf * Aspect(), ndc.y * tanHalf, 1.0f};
}

// Worked out in camera space rather than through ViewProjection: the same mapping (the tests hold the two
// together), but z comes out as a plain distance and nothing is lost to the far plane's depth squeeze.
Vec3 Camera::WorldToViewportPoint(const Vec3& world) const {
    const Transform& t = GetTransform();
    const Quat rotation = t.Rotation();
    const Vec3 local = glm::inverse(rotation) * (world - t.Position());
    const Vec3 scale = DirectionThrough({1.0f, 1.0f});
    const float depth = NonZero(local.z);
    const Vec2 ndc{local.x / (depth * scale.x), local.y / (depth * scale.y)};
    return {NdcToViewport(ndc), local.z};
}

Vec3 Camera::ViewportToWorldPoint(const Vec3& viewportWithDepth) const {
    const Transform& t = GetTransform();
    const Vec3 local = DirectionThrough(ViewportToNdc(Vec2(viewportWithDepth))) * viewportWithDepth.z;
    return t.Position() + t.Rotation() * local;
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
    const Vec3 viewport = WorldToViewportPoint(world);
    return {Vec2(viewport) * _pixelSize, viewport.z};
}

Vec3 Camera::ScreenToWorldPoint(const Vec3& screenWithDepth) const {
    return ViewportToWorldPoint({Vec2(screenWithDepth) / _pixelSize, screenWithDepth.z});
}

Ray Camera::ViewportPointToRay(Vec2 viewport) const {
    const Transform& t = GetTransform();
    const Vec3 worldDirection = t.Rotation() * DirectionThrough(ViewportToNdc(viewport));
    // The camera-space direction has z = 1, so scaling it by the near distance lands on the near plane.
    return {t.Position() + worldDirection * SafeClip().nearPlane, glm::normalize(worldDirection)};
}

Ray Camera::ScreenPointToRay(Vec2 screen) const {
    return ViewportPointToRay(screen / _pixelSize);
}

namespace {

// The walk of Scene::FindObjectsOfType (active objects, hierarchy order, components in order), stopping
// at the first tagged camera: every bar and aim that wakes asks, and a crowd makes the scene long.
Camera* FindMain(const GameObject& object, Camera*& first) {
    if (!object.ActiveInHierarchy()) {
        return nullptr;
    }
    if (!object.IsDestroyRequested()) {
        for (const auto& component : object.Components()) {
            auto* camera = dynamic_cast<Camera*>(component.get());
            if (camera == nullptr || component->IsDestroyRequested()) {
                continue;
            }
            if (object.CompareTag(Camera::MainCameraTag)) {
                return camera;
            }
            if (first == nullptr) {
                first = camera;
            }
        }
    }
    for (const Transform* child : object.GetTransform().Children()) {
        if (Camera* found = FindMain(child->GetGameObject(), first)) {
            return found;
        }
    }
    return nullptr;
}

} // namespace

Camera* Camera::Main(const Scene& scene) {
    Camera* first = nullptr;
    for (const Transform* root : scene.Roots()) {
        if (Camera* found = FindMain(root->GetGameObject(), first)) {
            return found;
        }
    }
    return first;
}

} // namespace holdout
