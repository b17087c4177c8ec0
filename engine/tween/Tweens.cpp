/*
 * Turns animation requests into apply functions for the engine's TweenManager, which calls them
 * with eased progress on each step. The transform functions capture a raw pointer, and binding the
 * tween to that same transform is what keeps the pointer from being used after its object is
 * destroyed, since Tween checks the target before applying. They also carry their start value in
 * an optional that is filled on the first call, so creating a tween reads nothing from the
 * transform. Float and Color take both ends from the caller instead.
 */
#include "engine/tween/Tweens.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <stdexcept>

#include "engine/core/Transform.h"
#include "engine/tween/CatmullRomPath.h"

namespace holdout {
namespace {

// Lerp that lands on the end values exactly: a + (b - a) * 1 can be one rounding away from b, and a
// door that ends a millimetre short of its frame is a bug report.
template <typename T> T Blend(const T& from, const T& to, float p) {
    // Exact comparison is enough because Evaluate returns literal 0 and 1 at the ends. Values
    // between, and those above 1 that OutBack produces, go to Lerp.
    if (p == 0.0f) {
        return from;
    }
    if (p == 1.0f) {
        return to;
    }
    return math::Lerp(from, to, p);
}

Quat BlendRotation(const Quat& from, const Quat& to, float p) {
    // A yoyo that finishes on its starting side arrives here with 0 and gets its original
    // quaternion back untouched.
    if (p == 0.0f) {
        return from;
    }
    if (p == 1.0f) {
        return to;
    }
    // glm's slerp flips the far quaternion when needed, so this is the short way round.
    return glm::slerp(from, to, p);
}

// Offset factor of a punch at progress t: a sine of `swings` half waves whose size falls linearly to
// zero, the swings back past the start scaled by `elasticity`. Exactly zero at t = 1.
float PunchFactor(float t, int swings, float elasticity) {
    // With 2 swings and elasticity 0.5, t = 0.25 gives sin(pi/2) * 0.75 = 0.75, and t = 0.75 gives
    // -1 * 0.5 * 0.25 = -0.125.
    float wave = std::sin(std::numbers::pi_v<float> * static_cast<float>(swings) * t);
    if (wave < 0.0f) {
        wave *= elasticity;
    }
    return wave * (1.0f - t);
}

// Vibrato is a rate, so the count scales with duration: 10 over 0.25 s is 2.5, which lround takes
// to 3. The floor of 1 matters for very short punches, where zero swings would make the sine flat
// and nothing would move.
int SwingCount(int vibrato, float seconds) {
    return std::max(1, static_cast<int>(std::lround(static_cast<float>(std::max(vibrato, 1)) * seconds)));
}

// A Vec3 tween on one of the transform's channels; the start value is read on the first step.
using Getter = Vec3 (Transform::*)() const;
using Setter = void (Transform::*)(const Vec3&);

// The getter and setter must address the same space, because the value read by one is the start of
// the blend written by the other.
TweenHandle ChannelTween(Engine& engine, Transform& transform, Getter get, Setter set, const Vec3& to, float seconds) {
    return TweenManager::Of(engine).Add(
        seconds,
        [t = &transform, get, set, to, from = std::optional<Vec3>()](float p) mutable {
            // Kept for the tween's whole life, so with Restart loops each cycle begins from this
            // same value and not from where the last one ended.
            if (!from) {
                from = (t->*get)();
            }
            (t->*set)(Blend(*from, to, p));
        },
        &transform);
}

TweenHandle PunchTween(Engine& engine, Transform& transform, Getter get, Setter set, const Vec3& punch, float seconds,
                       int vibrato, float elasticity) {
    const int swings = SwingCount(vibrato, seconds);
    // Capped at 1 so a backward swing is never amplified beyond the plain sine, and floored at 0
    // so it cannot flip to the punch side.
    const float give = std::clamp(elasticity, 0.0f, 1.0f);
    return TweenManager::Of(engine)
        .Add(
            seconds,
            [t = &transform, get, set, punch, swings, give, from = std::optional<Vec3>()](float p) mutable {
                // The start is also what gets written for any progress of 1 or more. If the caller
                // chains OutBack, progress passes 1 and the decay term would turn negative, so the
                // value rests at the start instead.
                if (!from) {
                    from = (t->*get)();
                }
                (t->*set)(p >= 1.0f ? *from : *from + punch * PunchFactor(p, swings, give));
            },
            &transform)
        .SetEase(Ease::Linear);
}

} // namespace

TweenHandle Tweens::Move(Engine& engine, Transform& transform, const Vec3& to, float seconds) {
    return ChannelTween(engine, transform, &Transform::Position, &Transform::SetPosition, to, seconds);
}

TweenHandle Tweens::LocalMove(Engine& engine, Transform& transform, const Vec3& to, float seconds) {
    return ChannelTween(engine, transform, &Transform::LocalPosition, &Transform::SetLocalPosition, to, seconds);
}

TweenHandle Tweens::Scale(Engine& engine, Transform& transform, const Vec3& to, float seconds) {
    return ChannelTween(engine, transform, &Transform::LocalScale, &Transform::SetLocalScale, to, seconds);
}

TweenHandle Tweens::Scale(Engine& engine, Transform& transform, float uniform, float seconds) {
    return Scale(engine, transform, Vec3(uniform), seconds);
}

TweenHandle Tweens::PunchScale(Engine& engine, Transform& transform, const Vec3& punch, float seconds, int vibrato,
                               float elasticity) {
    return PunchTween(engine, transform, &Transform::LocalScale, &Transform::SetLocalScale, punch, seconds, vibrato,
                      elasticity);
}

TweenHandle Tweens::PunchPosition(Engine& engine, Transform& transform, const Vec3& punch, float seconds, int vibrato,
                                  float elasticity) {
    return PunchTween(engine, transform, &Transform::LocalPosition, &Transform::SetLocalPosition, punch, seconds,
                      vibrato, elasticity);
}

TweenHandle Tweens::Rotate(Engine& engine, Transform& transform, const Vec3& eulerDegrees, float seconds) {
    // The target quaternion is computed once, here. Since the blend takes the short way, a 270
    // degree turn from identity travels 90 degrees the other way, and 360 shows no turn.
    return TweenManager::Of(engine).Add(
        seconds,
        [t = &transform, to = math::FromEuler(eulerDegrees), from = std::optional<Quat>()](float p) mutable {
            if (!from) {
                from = t->Rotation();
            }
            t->SetRotation(BlendRotation(*from, to, p));
        },
        &transform);
}

TweenHandle Tweens::LocalRotate(Engine& engine, Transform& transform, const Vec3& eulerDegrees, float seconds) {
    return TweenManager::Of(engine).Add(
        seconds,
        [t = &transform, to = math::FromEuler(eulerDegrees), from = std::optional<Quat>()](float p) mutable {
            if (!from) {
                from = t->LocalRotation();
            }
            t->SetLocalRotation(BlendRotation(*from, to, p));
        },
        &transform);
}

TweenHandle Tweens::LookAt(Engine& engine, Transform& transform, const Vec3& worldPoint, float seconds,
                           const Vec3& up) {
    return TweenManager::Of(engine).Add(
        seconds,
        [t = &transform, worldPoint, up, from = std::optional<Quat>()](float p) mutable {
            if (!from) {
                from = t->Rotation();
            }
            // Re-aimed every step, so a transform that is also moving still ends up facing the point.
            const Vec3 direction = worldPoint - t->Position();
            // A point practically on top of the transform gives no direction to look along, so the
            // start rotation stands in as the target.
            const Quat to = glm::length(direction) > 1e-6f ? math::LookRotation(direction, up) : *from;
            t->SetRotation(BlendRotation(*from, to, p));
        },
        &transform);
}

TweenHandle Tweens::Path(Engine& engine, Transform& transform, std::vector<Vec3> points, float seconds,
                         bool orientToPath) {
    // Checked at the call so the exception reaches the caller; thrown inside the apply function,
    // it would only be logged by Tween::Apply and end the tween.
    if (points.empty()) {
        throw std::invalid_argument("a path tween needs at least one point");
    }
    return TweenManager::Of(engine)
        .Add(
            seconds,
            [t = &transform, points = std::move(points), orientToPath,
             path = std::optional<CatmullRomPath>()](float p) mutable {
                if (!path) {
                    const Vec3 start = t->Position();
                    // A first point within 1e-4 of the transform is replaced by the actual
                    // position, which avoids a tiny extra segment at the start of the curve.
                    if (glm::length(points.front() - start) > 1e-4f) {
                        points.insert(points.begin(), start);
                    } else {
                        points.front() = start;
                    }
                    // Happens when the single point given was where the transform already stands.
                    // Doubling it meets the two-point minimum of CatmullRomPath.
                    if (points.size() < 2) {
                        points.push_back(start);
                    }
                    // This empties the captured points, so the curve has to be built once and kept
                    // for later steps and loops.
                    path.emplace(std::move(points));
                }
                t->SetPosition(path->PointAt(p));
                if (orientToPath) {
                    const Vec3 tangent = path->TangentAt(p);
                    // No direction of travel here, so the rotation stays as it was.
                    if (glm::length(tangent) > 0.0f) {
                        t->SetRotation(math::LookRotation(tangent, math::Up));
                    }
                }
            },
            &transform)
        .SetEase(Ease::Linear);
}

// An empty setter is not rejected here: calling it throws std::bad_function_call on the first
// apply, which Tween::Apply logs before ending the tween.
TweenHandle Tweens::Float(Engine& engine, const Object& target, float from, float to, float seconds,
                          std::function<void(float)> setter) {
    return TweenManager::Of(engine).Add(
        seconds, [from, to, setter = std::move(setter)](float p) { setter(Blend(from, to, p)); }, &target);
}

// The type is written holdout::Color because plain Color names this function inside the class.
TweenHandle Tweens::Color(Engine& engine, const Object& target, const holdout::Color& from, const holdout::Color& to,
                          float seconds, std::function<void(const holdout::Color&)> setter) {
    return TweenManager::Of(engine).Add(
        seconds, [from, to, setter = std::move(setter)](float p) { setter(Blend(from, to, p)); }, &target);
}

} // namespace holdout
