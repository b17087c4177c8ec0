/*
 * Turns a goal on the ground into a stick direction, one call at a time. Toward picks the next
 * waypoint (the goal, a point at the gate or a stretch round the fence), bends the direction round
 * obstacles, and lastly replaces it with a sidestep when the hero gains no ground. The gate
 * passage, the preferred side and the stuck timers carry over between calls, so calls should
 * follow one hero with a time that does not run backwards, and Reset clears that state for a fresh
 * start.
 */
#include "game/autopilot/Steering.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/RandomService.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/base/IEnemy.h"

namespace holdout {
namespace {

// Drops the height: the y of the result is the world's z.
Vec2 Flat(Vec3 v) {
    return {v.x, v.z};
}

// Turns from the first axis toward the second: (1, 0) by 90 degrees becomes (0, 1), which on the
// ground is from x toward z.
Vec2 Rotate(Vec2 v, float degrees) {
    const float r = glm::radians(degrees);
    const float c = std::cos(r);
    const float s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// A vector too short to have a direction becomes exactly zero, which avoids dividing by zero and
// lets GatePoint test for it.
Vec2 Normalised(Vec2 v) {
    const float length = glm::length(v);
    return length > 1e-5f ? v / length : Vec2{0.0f};
}

} // namespace

// Zero means no gate passage and no chosen side; a negative time means that timer is not running.
// The other remembered values need no clearing, since they are read only while one of these marks
// them as current.
void Steering::Reset() {
    _gateLeg = 0;
    _side = 0.0f;
    _progressSince = -1.0f;
    _sidestepUntil = -1.0f;
}

Vec2 Steering::Toward(const Battlefield& field, Vec3 goal, PhysicsWorld* physics, RandomService& random, float now) {
    const Vec3 waypoint = Waypoint(field, goal);
    const Vec2 offset = Flat(waypoint) - Flat(field.hero);
    // Stopping applies only outside a gate passage. The gate points are passed through, so being
    // close to one must not halt the hero there.
    if (_gateLeg == 0 && glm::length(offset) <= _settings->goalTolerance) {
        // Standing at the goal is not being stuck, so the timer is dropped and starts afresh when
        // the hero next moves.
        _progressSince = -1.0f;
        return Vec2{0.0f};
    }
    Vec2 direction = Normalised(offset);
    // In the gateway the gate's own leaf is in the way until it swings open: run straight on.
    if (physics != nullptr && _gateLeg == 0) {
        direction = AvoidObstacles(*physics, field.hero, direction, random);
    }
    return WatchForStuck(field.hero, direction, random, now);
}

// Passing the gate takes two legs: 1 runs to the point on the hero's starting side, 2 to the point
// on the far side, and 0 means no passage. The leg is kept between calls, so the hero finishes
// crossing instead of choosing a new way halfway through.
Vec3 Steering::Waypoint(const Battlefield& field, Vec3 goal) {
    if (!field.gate || field.ringRadius <= 0.0f) {
        _gateLeg = 0;
        return goal;
    }
    const bool heroInside = field.Inside(field.hero);
    const bool goalInside = field.Inside(goal);
    if (_gateLeg > 0 && goalInside == _gateFromInside) {
        // The goal came back to the side the passage started from: look at the way afresh.
        _gateLeg = 0;
    }
    if (_gateLeg == 0) {
        if (!heroInside && !goalInside) {
            return RoundTheOutside(field, goal);
        }
        // The gate is needed only when hero and goal are on different sides and the fence stands
        // where the straight way crosses it. A gap there is used directly.
        if (heroInside == goalInside || !FenceLineBlocks(field, field.hero, goal)) {
            return goal;
        }
        _gateLeg = 1;
        // The starting side is stored because the hero's own side flips midway through the gate;
        // working it out anew would swap the near and far points and send the hero back.
        _gateFromInside = heroInside;
    }
    const Vec3 near = GatePoint(field, _gateFromInside);
    const Vec3 far = GatePoint(field, !_gateFromInside);
    if (_gateLeg == 1) {
        if (Battlefield::Flat(field.hero, near) > _settings->waypointTolerance) {
            return near;
        }
        _gateLeg = 2;
    }
    if (Battlefield::Flat(field.hero, far) > _settings->waypointTolerance) {
        return far;
    }
    _gateLeg = 0;
    return goalInside ? goal : RoundTheOutside(field, goal);
}

Vec3 Steering::RoundTheOutside(const Battlefield& field, Vec3 goal) const {
    // Straight on unless the way cuts through the ring where the fence stands.
    const float length = Battlefield::Flat(field.hero, goal);
    // At the default step of 0.5, a way 3.2 long gives 6 stretches, and the loop samples the 5
    // points between them. At least one step keeps the later division valid.
    const int steps = std::max(1, static_cast<int>(length / _settings->crossingStep));
    bool entersRing = false;
    for (int i = 1; i < steps && !entersRing; ++i) {
        const Vec3 point = field.hero + (goal - field.hero) * (static_cast<float>(i) / static_cast<float>(steps));
        entersRing = field.Inside(point);
    }
    if (!entersRing || !FenceLineBlocks(field, field.hero, goal)) {
        return goal;
    }
    // A stretch of arc round the line, toward the goal's side.
    const Vec2 hero = Flat(field.hero) - Flat(field.home);
    const Vec2 target = Flat(goal) - Flat(field.home);
    const float from = std::atan2(hero.y, hero.x);
    float turn = std::atan2(target.y, target.x) - from;
    // Wraps the turn to the shorter way round: from 170 to -170 degrees the raw difference is
    // -340, which becomes 20.
    turn = std::remainder(turn, 2.0f * glm::pi<float>());
    const float step = std::clamp(turn, -_settings->arcStep, _settings->arcStep);
    // Never closer than the approach distance outside the ring, and never pulled inward if the
    // hero is already further out. With a ring of 10 and an approach of 3, the radius is 13, or 15
    // for a hero at 15.
    const float radius = std::max(field.ringRadius + _settings->gateApproachDistance, glm::length(hero));
    return Vec3(field.home.x + std::cos(from + step) * radius, field.hero.y,
                field.home.z + std::sin(from + step) * radius);
}

// Walks the way in samples and lets the first change of side decide, using the fence piece nearest
// that sample. The end point is sampled too, so a crossing in the last stretch is seen. A way that
// stays on one side is not blocked.
bool Steering::FenceLineBlocks(const Battlefield& field, Vec3 from, Vec3 to) const {
    const float length = Battlefield::Flat(from, to);
    const int steps = std::max(1, static_cast<int>(length / _settings->crossingStep));
    const bool startInside = field.Inside(from);
    for (int i = 1; i <= steps; ++i) {
        const Vec3 point = from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps));
        if (field.Inside(point) == startInside) {
            continue;
        }
        // The way crosses the line here: it is open where the nearest piece of fence is down.
        float best = std::numeric_limits<float>::infinity();
        bool standing = true;
        for (const Battlefield::Fence& fence : field.fences) {
            if (const float d = Battlefield::Flat(fence.position, point); d < best) {
                best = d;
                standing = fence.standing;
            }
        }
        return standing;
    }
    return false;
}

// The points lie on the line from the house through the gate, but their distance comes from the
// ring radius: ring 10 and approach 3 put them at 7 and 13 from home. Callers must have checked
// that there is a gate.
Vec3 Steering::GatePoint(const Battlefield& field, bool inner) const {
    const Vec3 gate = *field.gate;
    Vec2 out = Normalised(Flat(gate) - Flat(field.home));
    // A gate right at the house gives no direction, so a fixed one keeps the inner and outer
    // points apart.
    if (out == Vec2{0.0f}) {
        out = Vec2{1.0f, 0.0f};
    }
    const float along = field.ringRadius + (inner ? -_settings->gateApproachDistance : _settings->gateApproachDistance);
    return Vec3(field.home.x + out.x * along, field.hero.y, field.home.z + out.y * along);
}

bool Steering::Blocked(PhysicsWorld& physics, Vec3 from, Vec2 direction) const {
    const Vec3 origin = from + Vec3(0.0f, _settings->sightHeight, 0.0f);
    const auto hit = physics.Raycast(origin, Vec3(direction.x, 0.0f, direction.y), _settings->obstacleLookahead,
                                     AllLayers, QueryTriggers::Ignore);
    if (!hit) {
        return false;
    }
    const Collider* collider = hit->collider.Get();
    if (collider == nullptr) {
        return false;
    }
    // Zombies are fought, not walked round; only what stands still is an obstacle.
    return collider->GetGameObject().GetComponentInParent<IEnemy>() == nullptr;
}

// The chosen side is remembered while the way stays blocked, so the hero does not waver between
// left and right from call to call. It is forgotten once the way is clear.
Vec2 Steering::AvoidObstacles(PhysicsWorld& physics, Vec3 from, Vec2 direction, RandomService& random) {
    if (!Blocked(physics, from, direction)) {
        _side = 0.0f;
        return direction;
    }
    if (_side == 0.0f) {
        _side = random.Value() < 0.5f ? -1.0f : 1.0f;
    }
    // With side 1 and turns of 30 and 60, the order is 30, -30, 60, -60, so the smallest turn that
    // is clear wins.
    for (const float angle : _settings->detourDegrees) {
        for (const float side : {_side, -_side}) {
            const Vec2 candidate = Rotate(direction, angle * side);
            if (!Blocked(physics, from, candidate)) {
                return candidate;
            }
        }
    }
    // Nothing tried was clear: turn a quarter anyway and leave it to the stuck check if that gains
    // no ground.
    return Rotate(direction, 90.0f * _side);
}

Vec2 Steering::WatchForStuck(Vec3 hero, Vec2 direction, RandomService& random, float now) {
    if (now < _sidestepUntil) {
        return _sidestep;
    }
    if (_progressSince < 0.0f || Battlefield::Flat(hero, _progressFrom) > _settings->stuckProgress) {
        _progressFrom = hero;
        _progressSince = now;
        return direction;
    }
    if (now - _progressSince < _settings->stuckSeconds) {
        return direction;
    }
    const float side = random.Value() < 0.5f ? -1.0f : 1.0f;
    _sidestep = Rotate(direction, 90.0f * side);
    _sidestepUntil = now + _settings->sidestepSeconds;
    // Without this the old start time would still stand when the sidestep ends, and a hero that
    // had barely moved would be judged stuck again at once.
    _progressSince = -1.0f;
    // Following the same side led nowhere, so the next detour tries the other one first. A side
    // not yet chosen stays zero.
    _side = -_side;
    return _sidestep;
}

} // namespace holdout
