/*
 * Converts between Euler angles and quaternions, builds look rotations and interpolates. ToEuler
 * depends on the multiplication order in FromEuler, so the two must change together.
 */
#include "engine/core/Math.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace holdout::math {

Quat FromEuler(const Vec3& degrees) {
    const Vec3 r = glm::radians(degrees);
    const Quat qx = glm::angleAxis(r.x, Right);
    const Quat qy = glm::angleAxis(r.y, Up);
    const Quat qz = glm::angleAxis(r.z, Forward);
    return qy * qx * qz;
}

namespace {
float Wrap360(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    if (d < 0.0f) {
        d += 360.0f;
    }
    // A tiny negative angle such as -0.000001 rounds to 360 once wrapped; this turns it into 0 and
    // keeps the result below 360.
    if (d >= 360.0f - 1e-4f) {
        d = 0.0f;
    }
    return d;
}
} // namespace

Vec3 ToEuler(const Quat& q) {
    // Decompose R = Ry * Rx * Rz.
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // Column-major: m[col][row]. Row 1 of R is (cx*sz? ...); use the standard yxz extraction.
    const float sinX = std::clamp(-m[2][1], -1.0f, 1.0f);
    float x = std::asin(sinX);
    float y = 0.0f;
    float z = 0.0f;
    // Near a pitch of 90 or -90, yaw and roll turn about the same axis, so roll is set to 0 and
    // yaw takes both: (90, 30, 10) comes back as about (90, 20, 0).
    if (std::abs(sinX) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

Quat LookRotation(const Vec3& direction, const Vec3& up) {
    const float len = glm::length(direction);
    if (len < 1e-6f) {
        return Quat(1.0f, 0.0f, 0.0f, 0.0f);
    }
    const Vec3 f = direction / len;
    Vec3 u = up;
    // An up vector parallel to the direction would make the cross product vanish, so another axis
    // stands in: looking straight up uses Forward.
    if (std::abs(glm::dot(f, glm::normalize(up))) > 0.9999f) {
        u = std::abs(f.z) < 0.9f ? Forward : Right;
    }
    const Vec3 r = glm::normalize(glm::cross(u, f));
    const Vec3 realUp = glm::cross(f, r);
    glm::mat3 m(1.0f);
    m[0] = r;
    m[1] = realUp;
    m[2] = f;
    return glm::normalize(glm::quat_cast(m));
}

// t is not clamped: from 2 to 4 with t = 1.5 gives 5.
float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}
Vec3 Lerp(const Vec3& a, const Vec3& b, float t) {
    return a + (b - a) * t;
}
Color Lerp(const Color& a, const Color& b, float t) {
    return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}
float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

} // namespace holdout::math
