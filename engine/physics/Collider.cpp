/*
 * Forwards a collider's enabling, disabling, destruction and edits to the physics world. Changes
 * made while it has no world are only stored, and shapes are computed from the current transform
 * on request.
 */
#include "engine/physics/Collider.h"

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"

namespace holdout {

void Collider::SetIsTrigger(bool trigger) {
    if (_isTrigger == trigger) {
        return;
    }
    // The flag is set before the call, so the world sees the new value.
    _isTrigger = trigger;
    if (_world) {
        _world->OnColliderTriggerChanged(*this);
    }
}

WorldShape Collider::ShapeInWorld() const {
    const Transform& t = GetTransform();
    return WorldShape::Place(ShapeInLocalSpace(), t.Position(), t.Rotation(), t.LossyScale());
}

holdout::Bounds Collider::Bounds() const {
    return ShapeInWorld().ComputeBounds();
}

RigidBody* Collider::AttachedRigidBody() const {
    return _world ? _world->AttachedBody(*this) : nullptr;
}

void Collider::OnEnable() {
    if (auto* world = GetEngine().GetSystem<PhysicsWorld>()) {
        world->Register(*this);
    }
}

void Collider::OnDisable() {
    if (_world) {
        _world->Unregister(*this);
    }
}

// Asks the engine for the world instead of using `_world`, so this also works for a collider that
// is not registered at that moment.
void Collider::OnDestroy() {
    // Exits waiting for the next contact pass would name this collider after it is gone; hand them out now.
    if (auto* world = GetEngine().GetSystem<PhysicsWorld>()) {
        world->OnColliderDestroyed(*this);
    }
}

void Collider::ShapeChanged() {
    if (_world) {
        _world->OnColliderShapeChanged(*this);
    }
}

} // namespace holdout
