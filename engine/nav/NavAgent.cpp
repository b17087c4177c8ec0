/*
 * Holds a walker's settings and destination, and leaves the steering to the NavigationWorld it
 * registers with in OnEnable. While _world is null the queries fall back to local answers and the
 * commands that need the mesh return false. Some setters store a value and mark the parameters
 * dirty, while halting, warping and path changes go to the world at once.
 */
#include "engine/nav/NavAgent.h"

#include <limits>

#include "engine/content/TypeBuilder.h"
#include "engine/core/Engine.h"
#include "engine/nav/NavigationWorld.h"

namespace holdout {
namespace {

constexpr float Infinity = std::numeric_limits<float>::infinity();

} // namespace

void NavAgent::Describe(TypeBuilder<NavAgent>& t) {
    // These limits belong to the described fields; the setters store what they are given.
    t.Field("speed", &NavAgent::_speed).Min(0.0);
    t.Field("acceleration", &NavAgent::_acceleration).Min(0.0);
    t.Field("angularSpeed", &NavAgent::_angularSpeed).Min(0.0);
    t.Field("stoppingDistance", &NavAgent::_stoppingDistance).Min(0.0);
    t.Field("radius", &NavAgent::_radius).Range(0.01, 10.0);
    t.Field("baseOffset", &NavAgent::_baseOffset);
    t.Field("obstacleAvoidance", &NavAgent::_obstacleAvoidance);
    t.Field("updateRotation", &NavAgent::_updateRotation);
}

NavAgent::~NavAgent() {
    // An agent destroyed while still registered must leave the world first, or the world would be
    // left holding a dead object.
    if (_world != nullptr) {
        _world->RemoveAgent(*this);
    }
}

bool NavAgent::SetDestination(const Vec3& destination) {
    return _world != nullptr && _world->SetAgentDestination(*this, destination);
}

void NavAgent::ResetPath() {
    if (_world != nullptr) {
        _world->ResetAgentPath(*this);
    }
    // Cleared even without a world, so a disabled agent can be made to forget its destination too.
    _hasDestination = false;
    _remainingStep = -1;
}

Vec3 NavAgent::Destination() const {
    return _hasDestination ? _destination : Vec3(Infinity);
}

Vec3 NavAgent::SteeringTarget() const {
    return _hasDestination ? _target : Vec3(Infinity);
}

bool NavAgent::PathPending() const {
    return _world != nullptr && _hasDestination && _world->AgentPathPending(*this);
}

float NavAgent::RemainingDistance() const {
    if (!_hasDestination) {
        return Infinity;
    }
    if (_world == nullptr) {
        // The offset brings the object's origin down to the ground, where the target lies. With an
        // offset of 1 and a target 3 away on level ground this gives 3, not about 3.16.
        return glm::distance(GetTransform().Position() - Vec3(0.0f, _baseOffset, 0.0f), _target);
    }
    return _world->AgentRemainingDistance(*this);
}

Vec3 NavAgent::Velocity() const {
    return _world != nullptr ? _world->AgentVelocity(*this) : Vec3(0.0f);
}

float NavAgent::Speed() const {
    return glm::length(Velocity());
}

void NavAgent::SetIsStopped(bool stopped) {
    if (stopped == _isStopped) {
        return;
    }
    _isStopped = stopped;
    // Raised both ways, but only stopping halts as well; starting again leaves the velocity alone.
    _paramsDirty = true;
    if (stopped && _world != nullptr) {
        _world->HaltAgent(*this);
    }
}

bool NavAgent::Warp(const Vec3& position) {
    return _world != nullptr && _world->WarpAgent(*this, position);
}

bool NavAgent::IsOnNavMesh() const {
    return _world != nullptr && _world->AgentOnMesh(*this);
}

// Speed, acceleration, radius and avoidance are part of CrowdAgentSetup, so their setters raise
// the dirty flag; those for turning, stopping distance and offset do not.
void NavAgent::SetMaxSpeed(float speed) {
    _speed = speed;
    _paramsDirty = true;
}

void NavAgent::SetAcceleration(float acceleration) {
    _acceleration = acceleration;
    _paramsDirty = true;
}

void NavAgent::SetRadius(float radius) {
    _radius = radius;
    _paramsDirty = true;
}

void NavAgent::SetObstacleAvoidance(ObstacleAvoidance quality) {
    _obstacleAvoidance = quality;
    _paramsDirty = true;
}

void NavAgent::OnEnable() {
    // Without a navigation system the agent stays unregistered and answers as a disabled one does.
    if (auto* world = GetEngine().GetSystem<NavigationWorld>()) {
        world->AddAgent(*this);
    }
}

void NavAgent::OnDisable() {
    if (_world != nullptr) {
        _world->RemoveAgent(*this);
    }
}

} // namespace holdout
