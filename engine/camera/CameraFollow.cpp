/*
 * Places its object behind a focus point above the target, turned by pitch and yaw alone.
 * SnapToTarget and LateUpdate share one target lookup and one placement formula: the first jumps
 * there, the second closes part of the gap each frame. With no target, both leave the transform as
 * it is.
 */
#include "engine/camera/CameraFollow.h"
#include "engine/content/TypeBuilder.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

namespace holdout {

void CameraFollow::Describe(TypeBuilder<CameraFollow>& t) {
    t.Field("target", &CameraFollow::_target);
    t.Field("targetTag", &CameraFollow::_targetTag);
    t.Field("distance", &CameraFollow::_distance).Min(0.0);
    t.Field("pitch", &CameraFollow::_pitch).Range(-89.0, 89.0);
    t.Field("yaw", &CameraFollow::_yaw);
    t.Field("focusHeight", &CameraFollow::_focusHeight);
    t.Field("smoothing", &CameraFollow::_smoothing).Min(0.0);
}

Quat CameraFollow::RotationFor() const {
    return math::FromEuler({_pitch, _yaw, 0.0f});
}

Vec3 CameraFollow::PositionFor(const Vec3& focus) const {
    return focus - (RotationFor() * math::Forward) * _distance;
}

Transform* CameraFollow::FindTarget() {
    if (Transform* target = _target.Get()) {
        return target;
    }
    if (_targetTag.empty()) {
        return nullptr;
    }
    // A match is kept in _target, so later calls skip the scene search; an inactive one is not
    // kept and the search runs again.
    if (GameObject* tagged = GetScene().FindWithTag(_targetTag); tagged != nullptr && tagged->ActiveInHierarchy()) {
        _target = &tagged->GetTransform();
        return &tagged->GetTransform();
    }
    return nullptr;
}

void CameraFollow::SnapToTarget() {
    if (Transform* target = FindTarget()) {
        GetTransform().SetPosition(PositionFor(target->Position() + Vec3{0.0f, _focusHeight, 0.0f}));
        GetTransform().SetRotation(RotationFor());
    }
}

void CameraFollow::LateUpdate() {
    Transform* target = FindTarget();
    if (target == nullptr) {
        return;
    }
    const Vec3 wanted = PositionFor(target->Position() + Vec3{0.0f, _focusHeight, 0.0f});
    const float dt = GetEngine().GetTime().DeltaTime();
    // Exponential decay keeps the pace independent of frame rate: at smoothing 0.12, one 0.12 s
    // frame closes about 63% of the gap to a still target, as do two of 0.06 s. Zero is split off
    // to avoid the division.
    const float follow = _smoothing > 0.0f ? 1.0f - std::exp(-dt / _smoothing) : 1.0f;
    GetTransform().SetPosition(math::Lerp(GetTransform().Position(), wanted, follow));
    GetTransform().SetRotation(RotationFor());
}

} // namespace holdout
