/*
 * Gives code one way to handle a body whether or not it is in the physics world. _world decides:
 * while it is set, velocities and forces go to the PhysicsScene under _slot; otherwise velocities
 * wait in the body's own fields and forces are dropped. Mass, drag, flags and constraints are kept
 * here in both cases. OnEnable and OnDisable ask for entry and exit, but it is PhysicsWorld that
 * sets and clears _world and _slot.
 */
#include "engine/physics/RigidBody.h"
#include "engine/content/TypeBuilder.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"

namespace holdout {

Vec3 RigidBody::Velocity() const {
    return _world ? _world->Physics().Velocity(_slot) : _velocity;
}

void RigidBody::SetVelocity(const Vec3& velocity) {
    if (_world) {
        _world->Physics().SetVelocity(_slot, velocity);
    } else {
        _velocity = velocity;
    }
}

Vec3 RigidBody::AngularVelocity() const {
    return _world ? _world->Physics().AngularVelocity(_slot) : _angularVelocity;
}

void RigidBody::SetAngularVelocity(const Vec3& velocity) {
    if (_world) {
        _world->Physics().SetAngularVelocity(_slot, velocity);
    } else {
        _angularVelocity = velocity;
    }
}

void RigidBody::AddForce(const Vec3& force, ForceMode mode) {
    if (_world) {
        _world->Physics().AddForce(_slot, force, mode);
    }
}

void RigidBody::AddTorque(const Vec3& torque, ForceMode mode) {
    if (_world) {
        _world->Physics().AddTorque(_slot, torque, mode);
    }
}

void RigidBody::SetMass(float mass) {
    // Keeps the mass above zero, so SetMass(0) stores 1e-6 and dividing by the mass stays finite.
    _mass = std::max(mass, 1e-6f);
    ParametersChanged();
}

void RigidBody::SetKinematic(bool kinematic) {
    if (_isKinematic == kinematic) {
        return;
    }
    _isKinematic = kinematic;
    ParametersChanged();
}

void RigidBody::SetUseGravity(bool useGravity) {
    if (_useGravity == useGravity) {
        return;
    }
    _useGravity = useGravity;
    ParametersChanged();
}

void RigidBody::SetDrag(float drag) {
    // A negative drag would speed the body up: -10 with a step of 0.02 makes the divisor 1 - 0.2 =
    // 0.8.
    _drag = std::max(drag, 0.0f);
}

void RigidBody::SetAngularDrag(float drag) {
    _angularDrag = std::max(drag, 0.0f);
}

void RigidBody::SetConstraints(RigidbodyConstraints constraints) {
    if (_constraints == constraints) {
        return;
    }
    _constraints = constraints;
    ParametersChanged();
}

void RigidBody::SetFreezeRotation(bool freeze) {
    // Changes the rotation bits alone: unfreezing from 0x3F gives 0x3F & 0x07 = 0x07, the three
    // position flags.
    SetConstraints(freeze ? (_constraints | RigidbodyConstraints::FreezeRotation)
                          : (_constraints & ~RigidbodyConstraints::FreezeRotation));
}

void RigidBody::ParametersChanged() {
    if (_world) {
        _world->OnBodyParametersChanged(*this);
    }
}

void RigidBody::OnEnable() {
    // Without a PhysicsWorld system the body stays unregistered, and its setters go on working on
    // the fields.
    if (auto* world = GetEngine().GetSystem<PhysicsWorld>()) {
        world->Register(*this);
    }
}

void RigidBody::OnDisable() {
    if (_world) {
        _world->Unregister(*this);
    }
}

void RigidBody::Describe(TypeBuilder<RigidBody>& t) {
    t.Field("mass", &RigidBody::_mass).Min(1e-6);
    t.Field("drag", &RigidBody::_drag).Min(0.0);
    t.Field("angularDrag", &RigidBody::_angularDrag).Min(0.0);
    t.Field("useGravity", &RigidBody::_useGravity);
    t.Field("isKinematic", &RigidBody::_isKinematic);
    // Six separate switches in content share one set of bits. Each goes through SetConstraintFlag,
    // which alters its own bit and keeps the others, so their order does not matter.
    t.Property("freezePositionX", &RigidBody::SetConstraintFlag<RigidbodyConstraints::FreezePositionX>);
    t.Property("freezePositionY", &RigidBody::SetConstraintFlag<RigidbodyConstraints::FreezePositionY>);
    t.Property("freezePositionZ", &RigidBody::SetConstraintFlag<RigidbodyConstraints::FreezePositionZ>);
    t.Property("freezeRotationX", &RigidBody::SetConstraintFlag<RigidbodyConstraints::FreezeRotationX>);
    t.Property("freezeRotationY", &RigidBody::SetConstraintFlag<RigidbodyConstraints::FreezeRotationY>);
    t.Property("freezeRotationZ", &RigidBody::SetConstraintFlag<RigidbodyConstraints::FreezeRotationZ>);
}

} // namespace holdout
