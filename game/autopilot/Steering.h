#pragma once

#include <optional>

#include "engine/core/Math.h"
#include "game/autopilot/AutopilotSettings.h"
#include "game/autopilot/Battlefield.h"

namespace holdout {

class PhysicsWorld;
class RandomService;

// Turns "go there" into a stick direction the way a player steers: straight at the goal, through the
// gate when the fence line stands between, round whatever blocks the way a little ahead, and a short
// sidestep when running gets the hero nowhere. It keeps what it is in the middle of (a gate passage,
// the side it goes round an obstacle) from one plan to the next.
class Steering {
public:
    explicit Steering(const AutopilotSettings& settings) : _settings(&settings) {}

    // The stick (x = world x, y = world z, unit length) toward `goal`; zero once there.
    Vec2 Toward(const Battlefield& field, Vec3 goal, PhysicsWorld* physics, RandomService& random, float now);
    // Forgets the passage and the stuck watch (a new scene, the hero stood still).
    void Reset();
    bool PassingGate() const { return _gateLeg > 0; }

private:
    // The next point to run at: the goal, or a gate waypoint while the fence line is in the way.
    Vec3 Waypoint(const Battlefield& field, Vec3 goal);
    // Outside to outside: round the fence line rather than through it.
    Vec3 RoundTheOutside(const Battlefield& field, Vec3 goal) const;
    bool FenceLineBlocks(const Battlefield& field, Vec3 from, Vec3 to) const;
    Vec3 GatePoint(const Battlefield& field, bool inner) const;
    bool Blocked(PhysicsWorld& physics, Vec3 from, Vec2 direction) const;
    Vec2 AvoidObstacles(PhysicsWorld& physics, Vec3 from, Vec2 direction, RandomService& random);
    Vec2 WatchForStuck(Vec3 hero, Vec2 direction, RandomService& random, float now);

    const AutopilotSettings* _settings;
    // 0: no passage; 1: running to the gate on the hero's side; 2: through it to the far side.
    int _gateLeg = 0;
    bool _gateFromInside = true;
    // +1 or -1: which way round the current obstacle, kept until the way ahead is clear.
    float _side = 0.0f;
    Vec3 _progressFrom{0.0f};
    float _progressSince = -1.0f;
    float _sidestepUntil = -1.0f;
    Vec2 _sidestep{0.0f};
};

} // namespace holdout
