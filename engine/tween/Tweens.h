#pragma once

#include <functional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/tween/TweenManager.h"

namespace holdout {

class Engine;
class Transform;

// The shorthand game code animates with, e.g. from a Behaviour:
//     Tweens::Move(GetEngine(), GetTransform(), door, 0.5f).SetEase(Ease::InOutQuint).OnComplete(...);
// Transform tweens are bound to the transform: destroying its object ends them silently. Start values
// are read when the tween starts moving (after its delay), so tweens queued one after another with delays
// each carry on from where the previous one left off. Every call throws std::logic_error when the
// engine has no TweenManager.
class Tweens {
public:
    Tweens() = delete;

    // World position to `to`.
    static TweenHandle Move(Engine& engine, Transform& transform, const Vec3& to, float seconds);
    static TweenHandle LocalMove(Engine& engine, Transform& transform, const Vec3& to, float seconds);
    // Local scale to `to`.
    static TweenHandle Scale(Engine& engine, Transform& transform, const Vec3& to, float seconds);
    static TweenHandle Scale(Engine& engine, Transform& transform, float uniform, float seconds);
    // A springy offset of up to `punch` added to the local scale (or local position): `vibrato` swings a
    // second, each smaller than the last, ending exactly on the start value. `elasticity` 0..1 is how far
    // the swings go back past the start (0: only ever towards the punch). Runs on a linear ease; the
    // decay is built into the swing.
    static TweenHandle PunchScale(Engine& engine, Transform& transform, const Vec3& punch, float seconds,
                                  int vibrato = 10, float elasticity = 1.0f);
    static TweenHandle PunchPosition(Engine& engine, Transform& transform, const Vec3& punch, float seconds,
                                     int vibrato = 10, float elasticity = 1.0f);
    // World rotation to Euler angles in degrees, the short way round.
    static TweenHandle Rotate(Engine& engine, Transform& transform, const Vec3& eulerDegrees, float seconds);
    static TweenHandle LocalRotate(Engine& engine, Transform& transform, const Vec3& eulerDegrees, float seconds);
    // Turns to face a world point (forward axis towards it).
    static TweenHandle LookAt(Engine& engine, Transform& transform, const Vec3& worldPoint, float seconds,
                              const Vec3& up = math::Up);
    // World position along a Catmull-Rom curve through `points`, at constant speed (its ease starts as
    // Linear rather than the manager default).
    // The curve starts from where the transform is when the tween starts, so it glides onto the path
    // instead of jumping to the first point. With `orientToPath` the transform faces along the curve.
    // Throws std::invalid_argument for an empty list.
    static TweenHandle Path(Engine& engine, Transform& transform, std::vector<Vec3> points, float seconds,
                            bool orientToPath = false);

    // For components' own values (fades, fills, colours): `setter` gets the value each step; the tween
    // lives no longer than `target`.
    static TweenHandle Float(Engine& engine, const Object& target, float from, float to, float seconds,
                             std::function<void(float)> setter);
    static TweenHandle Color(Engine& engine, const Object& target, const holdout::Color& from, const holdout::Color& to,
                             float seconds, std::function<void(const holdout::Color&)> setter);
};

} // namespace holdout
