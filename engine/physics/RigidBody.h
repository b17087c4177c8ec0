#pragma once

#include "engine/content/TypeBuilderFwd.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace holdout {

class PhysicsWorld;

enum class ForceMode {
    Force,          // mass * distance / time^2, spread over the next physics step
    Acceleration,   // distance / time^2 over the next step, whatever the mass
    Impulse,        // mass * distance / time, at once
    VelocityChange, // distance / time, at once, whatever the mass
};

// Axes a body may not move along or turn about, in world axes.
enum class RigidbodyConstraints : unsigned {
    None = 0,
    FreezePositionX = 1u << 0,
    FreezePositionY = 1u << 1,
    FreezePositionZ = 1u << 2,
    FreezeRotationX = 1u << 3,
    FreezeRotationY = 1u << 4,
    FreezeRotationZ = 1u << 5,
    FreezePosition = 0x7u,
    FreezeRotation = 0x38u,
    FreezeAll = 0x3Fu,
};

constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<unsigned>(a) & static_cast<unsigned>(b));
}
constexpr RigidbodyConstraints operator~(RigidbodyConstraints a) {
    return static_cast<RigidbodyConstraints>(~static_cast<unsigned>(a) & 0x3Fu);
}
constexpr bool HasAll(RigidbodyConstraints set, RigidbodyConstraints flags) {
    return (set & flags) == flags;
}

// A body simulated by the physics world, carrying the colliders on its object and below it (those not
// under another body). Dynamic bodies fall, are pushed and write their pose to the transform after every
// physics step; kinematic bodies go only where code or the navigation agent puts their transform and
// push dynamic ones out of the way. Setting the transform of either kind from code teleports it.
//
// The centre of mass is the collider's centre for a body with one solid collider, else the object's
// origin. A body left alone a while falls asleep (it costs nothing then) and wakes when touched, moved,
// pushed, or when what it rests on moves or goes. Velocities are in world units per second; a body that is
// not in the world (inactive, disabled, or no physics world) keeps what it was given and hands it to
// the world when it enters. Leaving the world (deactivation) brings it to rest.
class RigidBody final : public Behaviour {
public:
    // A kinematic body reads zero and ignores what it is given: it moves only by teleports.
    Vec3 Velocity() const;
    void SetVelocity(const Vec3& velocity);
    // Radians per second about world axes.
    Vec3 AngularVelocity() const;
    void SetAngularVelocity(const Vec3& velocity);

    // Ignored by kinematic bodies and by bodies outside the world. Force and Acceleration act during the
    // next physics step; Impulse and VelocityChange change the velocity at once.
    void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);

    float Mass() const { return _mass; }
    void SetMass(float mass);
    bool IsKinematic() const { return _isKinematic; }
    // Turning kinematic stops the body; turning dynamic again starts it from rest where it stands.
    void SetKinematic(bool kinematic);
    bool UseGravity() const { return _useGravity; }
    void SetUseGravity(bool useGravity);
    // Each physics step divides the velocity by (1 + drag * step).
    float Drag() const { return _drag; }
    void SetDrag(float drag);
    float AngularDrag() const { return _angularDrag; }
    void SetAngularDrag(float drag);

    RigidbodyConstraints Constraints() const { return _constraints; }
    void SetConstraints(RigidbodyConstraints constraints);
    // Shorthand for the three rotation flags.
    void SetFreezeRotation(bool freeze);

    bool IsInPhysicsWorld() const { return _slot >= 0; }

    void OnEnable() override;
    void OnDisable() override;

    static void Describe(TypeBuilder<RigidBody>& t);

private:
    friend class PhysicsWorld;
    friend class PhysicsScene;
    template <RigidbodyConstraints Flag> void SetConstraintFlag(bool on) {
        SetConstraints(on ? (_constraints | Flag) : (_constraints & ~Flag));
    }
    void ParametersChanged();

    PhysicsWorld* _world = nullptr;
    int _slot = -1;
    float _mass = 1.0f;
    float _drag = 0.0f;
    float _angularDrag = 0.05f;
    bool _useGravity = true;
    bool _isKinematic = false;
    RigidbodyConstraints _constraints = RigidbodyConstraints::None;
    // Held while the body is outside the world.
    Vec3 _velocity{0.0f};
    Vec3 _angularVelocity{0.0f};
};

} // namespace holdout
