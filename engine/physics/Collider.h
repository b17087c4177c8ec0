#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Bounds.h"
#include "engine/physics/WorldShape.h"

namespace holdout {

class PhysicsWorld;
class RigidBody;

// Base of the box, sphere and capsule colliders. A collider is in the physics world while it is enabled
// and its object is active; switching either off takes it out at once (see PhysicsWorld for the exits
// that follow). A collider belongs to the nearest enabled RigidBody on its object or above it and moves
// with that body; without one it is static (ground, walls, defences) and follows its transform.
//
// Layer: the collider's object's layer. Scale: the object's world scale, see WorldShape::Place.
class Collider : public Behaviour {
public:
    bool IsTrigger() const { return _isTrigger; }
    void SetIsTrigger(bool trigger);

    // The world box around the shape where its transform is now.
    holdout::Bounds Bounds() const;
    // The shape where its transform is now.
    WorldShape ShapeInWorld() const;
    // The body this collider moves with while it is in the world, else null.
    RigidBody* AttachedRigidBody() const;
    bool IsInPhysicsWorld() const { return _slot >= 0; }

    void OnEnable() final;
    void OnDisable() final;
    void OnDestroy() final;

    // The authored shape, before the object's transform.
    virtual LocalShape ShapeInLocalSpace() const = 0;

protected:
    Collider() = default;
    // Subclasses call this when a size or the centre changes, so the world rebuilds the shape.
    void ShapeChanged();

private:
    friend class PhysicsWorld;
    friend class PhysicsScene;
    PhysicsWorld* _world = nullptr;
    int _slot = -1;
    bool _isTrigger = false;
};

} // namespace holdout
