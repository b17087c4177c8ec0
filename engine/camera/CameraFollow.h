#pragma once

#include <string>

#include "engine/content/TypeBuilderFwd.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace holdout {

class Transform;

// Keeps the camera's object looking at a target from a fixed angle and distance (the top-down view of
// the fight). The target is the referenced transform, else the first active object with the target
// tag, looked up again whenever it is gone (a hero spawned from a template, a respawn). Runs in the
// late phase, after everything has moved, so the camera's frustum matches the frame being drawn.
class CameraFollow final : public Behaviour {
public:
    static void Describe(TypeBuilder<CameraFollow>& t);

    const Ref<Transform>& Target() const { return _target; }
    void SetTarget(Ref<Transform> target) { _target = std::move(target); }
    const std::string& TargetTag() const { return _targetTag; }
    float Distance() const { return _distance; }
    void SetDistance(float distance) { _distance = distance; }
    // Degrees down from the horizon.
    float Pitch() const { return _pitch; }
    void SetPitch(float degrees) { _pitch = degrees; }
    // Degrees about the vertical; 0 looks along +z.
    float Yaw() const { return _yaw; }
    void SetYaw(float degrees) { _yaw = degrees; }
    // Seconds to close most of the gap to a moving target; 0 follows rigidly.
    float Smoothing() const { return _smoothing; }

    // Where the camera sits and how it is turned for a focus point.
    Vec3 PositionFor(const Vec3& focus) const;
    Quat RotationFor() const;
    // Jumps to the target at once (the first frame, after a teleport).
    void SnapToTarget();

    void Start() override { SnapToTarget(); }
    void LateUpdate() override;

private:
    Transform* FindTarget();

    Ref<Transform> _target;
    std::string _targetTag = "Player";
    float _distance = 18.0f;
    float _pitch = 50.0f;
    float _yaw = 0.0f;
    float _focusHeight = 0.5f;
    float _smoothing = 0.12f;
};

} // namespace holdout
