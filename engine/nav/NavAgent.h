#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/nav/ObstacleAvoidance.h"

namespace holdout {

template <typename T> class TypeBuilder;
class NavigationWorld;

// A walker steered over the navmesh with the others of its scene. Each navigation step (after the
// frame's routines) it moves its object's transform over the ground and, with updateRotation, turns it
// to face where it is going.
//
// Code (or a physics body) may move the object too: a transform found somewhere else than where the
// agent last put it is taken as a push, and the agent carries on from there, sliding along the mesh so
// a shove into a wall stops at the wall. A jump of several metres is taken as a teleport and the agent
// is placed on the mesh at the new spot, as Warp does.
//
// Disabling the agent (or deactivating its object) takes it out of the crowd but keeps its destination;
// enabled again it is placed where its object stands and walks on. ResetPath forgets the destination.
class NavAgent final : public Behaviour {
public:
    static void Describe(TypeBuilder<NavAgent>& t);
    ~NavAgent() override;

    // Sends the agent to the point of the mesh closest to `destination` (within the snap distance of the
    // navigation settings: a point inside a carved house or just off the ground's edge still counts). False,
    // changing nothing, when no part of the mesh is that close, when the agent is disabled or not on the
    // mesh, or when the scene has no navmesh. A destination the agent cannot reach still returns true: it
    // walks as close as it can get and its remaining distance never reaches zero.
    bool SetDestination(const Vec3& destination);
    // Stops and forgets the destination.
    void ResetPath();
    // The point asked for by the last successful SetDestination; +infinity in every component when
    // there is none, so a distance measured to it is infinite too.
    Vec3 Destination() const;
    // The point on the mesh the agent is actually heading for (the destination moved onto the mesh).
    Vec3 SteeringTarget() const;
    bool HasPath() const { return _hasDestination; }
    // A path is being searched for; the remaining distance is the straight line until it is found.
    bool PathPending() const;
    // Distance left along the path to the steering target; +infinity without a destination. Out of the
    // crowd (disabled), the straight line from the object.
    float RemainingDistance() const;

    Vec3 Velocity() const;
    float Speed() const;
    // The can-move switch: a stopped agent halts at once and keeps its destination and path.
    bool IsStopped() const { return _isStopped; }
    void SetIsStopped(bool stopped);
    // Places the agent (and its object) on the mesh at the point closest to `position`; a destination is
    // kept and walked to from there. False when the point is farther than the snap distance from the
    // mesh, or the agent is disabled.
    bool Warp(const Vec3& position);
    bool IsOnNavMesh() const;

    // Editor values.
    float MaxSpeed() const { return _speed; }
    void SetMaxSpeed(float speed);
    float Acceleration() const { return _acceleration; }
    void SetAcceleration(float acceleration);
    // Degrees per second the object turns to face its way.
    float AngularSpeed() const { return _angularSpeed; }
    void SetAngularSpeed(float degreesPerSecond) { _angularSpeed = degreesPerSecond; }
    // Within this remaining distance the agent brakes and stands, as if it had arrived.
    float StoppingDistance() const { return _stoppingDistance; }
    void SetStoppingDistance(float distance) { _stoppingDistance = distance; }
    // How far from its neighbours it keeps; the mesh itself is shrunk by the settings' agent radius.
    float Radius() const { return _radius; }
    void SetRadius(float radius);
    // Height of the object's origin above the ground it stands on.
    float BaseOffset() const { return _baseOffset; }
    void SetBaseOffset(float offset) { _baseOffset = offset; }
    ObstacleAvoidance GetObstacleAvoidance() const { return _obstacleAvoidance; }
    void SetObstacleAvoidance(ObstacleAvoidance quality);
    bool UpdateRotation() const { return _updateRotation; }
    void SetUpdateRotation(bool update) { _updateRotation = update; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class NavigationWorld;

    float _speed = 3.5f;
    float _acceleration = 8.0f;
    float _angularSpeed = 720.0f;
    float _stoppingDistance = 0.0f;
    float _radius = 0.4f;
    float _baseOffset = 0.0f;
    ObstacleAvoidance _obstacleAvoidance = ObstacleAvoidance::Medium;
    bool _updateRotation = true;

    bool _isStopped = false;
    bool _hasDestination = false;
    Vec3 _destination{0.0f};
    Vec3 _target{0.0f};

    // Kept by the world while the agent is registered with it.
    NavigationWorld* _world = nullptr;
    int _crowdIndex = -1;
    bool _paramsDirty = true;
    float _appliedSpeed = -1.0f;
    bool _finalApproach = false;
    bool _placed = false; // the transform holds where the agent last put it
    Vec3 _lastPlaced{0.0f};
    mutable long long _remainingStep = -1;
    mutable float _remaining = 0.0f;
};

} // namespace holdout
