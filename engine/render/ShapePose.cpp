/*
 * Computes procedural poses from a state name, a phase and a clock. Classify reduces the name to a
 * PoseKind, which then steers the matrix of each part, the matrix of the whole body and the white
 * flash. Nothing is stored between calls, so equal arguments give equal poses.
 */
#include "engine/render/ShapePose.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <numbers>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

namespace holdout {
namespace {

constexpr float Pi = std::numbers::pi_v<float>;

bool Has(const std::string& lower, std::string_view word) {
    return lower.find(word) != std::string::npos;
}

// Reads right to left: move the pivot to the origin, turn, move back. The pivot itself stays where
// it was.
Mat4 RotateAbout(const Vec3& pivot, float degrees, const Vec3& axis) {
    Mat4 m = glm::translate(Mat4(1.0f), pivot);
    m = glm::rotate(m, glm::radians(degrees), axis);
    return glm::translate(m, -pivot);
}

// Eases in and out with zero slope at both ends; 0.25 gives about 0.16. The clamp lets callers
// pass values outside 0..1.
float Smooth(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

} // namespace

// The first matching group wins, so "AttackMove" is an Attack. Words match anywhere in the name,
// so "Prune" would count as Run.
PoseKind ShapePose::Classify(std::string_view stateName) {
    if (stateName.empty()) {
        return PoseKind::Still;
    }
    std::string lower(stateName);
    // Taking unsigned char matters: std::tolower is undefined for the negative values a plain char
    // can hold.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    if (Has(lower, "death") || Has(lower, "die") || Has(lower, "dead")) {
        return PoseKind::Death;
    }
    for (const std::string_view word : {"attack", "strike", "shoot", "throw", "punch", "slam"}) {
        if (Has(lower, word)) {
            return PoseKind::Attack;
        }
    }
    for (const std::string_view word : {"run", "walk", "move", "chase"}) {
        if (Has(lower, word)) {
            return PoseKind::Run;
        }
    }
    for (const std::string_view word : {"hurt", "hit", "damage"}) {
        if (Has(lower, word)) {
            return PoseKind::Hurt;
        }
    }
    return PoseKind::Idle;
}

Mat4 ShapePose::PartMatrix(const ShapeRenderer& shape, PoseKind pose, float phase, double seconds) {
    const Vec3 size = shape.Size();
    Vec3 offset = shape.Offset();
    // wave is a full cycle, equal at phase 0 and 1, so looping states join smoothly. arc rises
    // from 0 to 1 at mid-phase and returns, which suits a single blow or flinch.
    const float wave = std::sin(2.0f * Pi * phase);
    const float arc = std::sin(Pi * std::clamp(phase, 0.0f, 1.0f));
    const Vec3 side{1.0f, 0.0f, 0.0f};
    Mat4 swing(1.0f);

    const ShapeMotion motion = shape.Motion();
    // Joints are taken before any bob is added to offset, so the pivots stay fixed while the part
    // moves.
    const Vec3 topJoint = offset + Vec3{0.0f, size.y * 0.5f, 0.0f};
    const Vec3 bottomJoint = offset - Vec3{0.0f, size.y * 0.5f, 0.0f};
    switch (motion) {
    case ShapeMotion::Body:
        if (pose == PoseKind::Run) {
            // The absolute value gives two bobs per cycle, at phases 0.25 and 0.75, one for each
            // stride.
            offset.y += 0.08f * std::abs(wave);
        } else if (pose == PoseKind::Attack) {
            swing = RotateAbout(bottomJoint, 18.0f * arc, side);
        } else if (pose == PoseKind::Idle) {
            offset.y += 0.02f * std::sin(2.0f * Pi * phase);
        } else if (pose == PoseKind::Hurt) {
            swing = RotateAbout(bottomJoint, -10.0f * arc, side);
        }
        break;
    case ShapeMotion::Head:
        if (pose == PoseKind::Run) {
            offset.y += 0.08f * std::abs(wave);
        }
        swing = RotateAbout(bottomJoint, (pose == PoseKind::Attack ? 12.0f * arc : 3.0f * wave), side);
        break;
    case ShapeMotion::LeftArm:
    case ShapeMotion::RightArm: {
        const float sign = motion == ShapeMotion::LeftArm ? 1.0f : -1.0f;
        float degrees = 0.0f;
        if (pose == PoseKind::Run) {
            degrees = 40.0f * sign * wave;
        } else if (pose == PoseKind::Attack) {
            // Both arms come up in front and strike down: the zombie's blow.
            degrees = -110.0f * arc;
        } else if (pose == PoseKind::Idle) {
            degrees = 4.0f * sign * wave;
        }
        swing = RotateAbout(topJoint, degrees, side);
        break;
    }
    case ShapeMotion::LeftLeg:
    case ShapeMotion::RightLeg: {
        // The sign is opposite to the arms', so each arm swings with the leg across from it: at
        // phase 0.25 the left arm is at +40 degrees and the left leg at -35.
        const float sign = motion == ShapeMotion::LeftLeg ? -1.0f : 1.0f;
        swing = RotateAbout(topJoint, pose == PoseKind::Run ? 35.0f * sign * wave : 0.0f, side);
        break;
    }
    case ShapeMotion::Spin:
        // Wrapping in double before the cast keeps the turn smooth after a long running time. One
        // turn takes 3 seconds, so 4 seconds gives 120 degrees.
        swing = RotateAbout(offset, static_cast<float>(std::fmod(seconds * 120.0, 360.0)), Vec3{0.0f, 1.0f, 0.0f});
        offset.y += 0.1f * std::sin(static_cast<float>(seconds) * 3.0f);
        break;
    case ShapeMotion::None:
        break;
    }
    Mat4 placed = glm::translate(Mat4(1.0f), offset) * glm::mat4_cast(math::FromEuler(shape.Rotation()));
    // Size applies first, along the shape's own axes; scaling after the rotation would skew a
    // turned shape.
    placed = glm::scale(placed, size);
    return swing * placed;
}

Mat4 ShapePose::BodyMatrix(PoseKind pose, float phase) {
    if (pose != PoseKind::Death) {
        return Mat4(1.0f);
    }
    // The fall fills the first 0.6 of the phase and the sinking the rest: phase 0.3 is tipped 44
    // degrees, phase 0.8 has sunk 0.125.
    const float fall = Smooth(phase / 0.6f);
    const float sink = Smooth((phase - 0.6f) / 0.4f);
    Mat4 m = glm::translate(Mat4(1.0f), Vec3{0.0f, -0.25f * sink, 0.0f});
    return glm::rotate(m, glm::radians(-88.0f * fall), Vec3{1.0f, 0.0f, 0.0f});
}

float ShapePose::FlashFor(PoseKind pose, float phase, float shapeFlash) {
    // A flinch starts at 0.8 and is gone by mid-phase; phase 0.25 gives 0.4.
    const float hurt = pose == PoseKind::Hurt ? std::max(0.0f, 1.0f - phase * 2.0f) * 0.8f : 0.0f;
    return std::max(hurt, shapeFlash);
}

} // namespace holdout
