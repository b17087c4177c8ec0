#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace holdout {

// World units; y is up, z is forward, x is right (a left-handed frame, as the content was authored in).
using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

// Linear RGBA, each channel in 0..1.
struct Color {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    friend bool operator==(const Color&, const Color&) = default;
};

namespace math {

constexpr Vec3 Forward{0.0f, 0.0f, 1.0f};
constexpr Vec3 Right{1.0f, 0.0f, 0.0f};
constexpr Vec3 Up{0.0f, 1.0f, 0.0f};

// Rotation from Euler angles in degrees, applied z, then x, then y (roll, pitch, yaw).
Quat FromEuler(const Vec3& degrees);
// The inverse of FromEuler; angles in degrees within [0, 360).
Vec3 ToEuler(const Quat& rotation);
// Rotation whose forward axis points along `direction` with `up` as close to up as possible.
Quat LookRotation(const Vec3& direction, const Vec3& up = Up);

float Lerp(float a, float b, float t);
Vec3 Lerp(const Vec3& a, const Vec3& b, float t);
Color Lerp(const Color& a, const Color& b, float t);
float Clamp01(float v);

} // namespace math
} // namespace holdout
