/*
 * Keeps the game's transforms, the Bullet backend and the query grid in agreement, through
 * collider and body records indexed by slot. A step polls transforms for moves made by code and
 * hands them to the backend, applies drag and stored spin, runs Bullet, then writes the poses of
 * awake dynamic bodies back. The seen pose in each record separates a move by code from one by
 * physics, so it has to be refreshed whenever a pose is taken over or written. A collider either
 * stands alone as a static or belongs to a body, and Attach and Detach are the way between the
 * two. Queries read shapes as last placed, so a transform moved since then is not noticed until
 * the next poll.
 */
#include "engine/physics/PhysicsScene.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"

namespace holdout {
namespace {

// How far a child collider may drift within its body, from rounding, before its shape is rebuilt.
constexpr float PlacementTolerance = 1e-4f;

// The absolute value of the dot product is needed because a quaternion and its negation are the
// same rotation.
bool NearlySame(const WorldShape& a, const WorldShape& b) {
    return a.kind == b.kind && glm::all(glm::lessThanEqual(glm::abs(a.center - b.center), Vec3(PlacementTolerance))) &&
           std::abs(glm::dot(a.rotation, b.rotation)) >= 1.0f - PlacementTolerance &&
           glm::all(glm::lessThanEqual(glm::abs(a.halfExtents - b.halfExtents), Vec3(PlacementTolerance))) &&
           std::abs(a.radius - b.radius) <= PlacementTolerance &&
           std::abs(a.halfSegment - b.halfSegment) <= PlacementTolerance;
}

// How far a body may sit from its transform after a step, and still count as not moved by it.
constexpr float PoseTolerance = 1e-5f;
constexpr float TurnTolerance = 1e-7f; // on 1 - |cos(half angle)|: about a twentieth of a degree

// The seen pose stays put while drift is below the tolerance, so drift adds up: creeping 4e-6 per
// step along x passes at 4e-6 and 8e-6, and fails at 1.2e-5, when the pose is written.
bool NearlySamePose(const Vec3& position, const Quat& rotation, const Vec3& seenPosition, const Quat& seenRotation) {
    return glm::all(glm::lessThanEqual(glm::abs(position - seenPosition), Vec3(PoseTolerance))) &&
           std::abs(glm::dot(rotation, seenRotation)) >= 1.0f - TurnTolerance;
}

// Gives 0 for a frozen axis and 1 for a free one, to be multiplied into a vector. Freezing x and z
// gives (0,1,0), which turns a velocity of (3,-2,1) into (0,-2,0).
Vec3 FreeAxes(RigidbodyConstraints constraints, RigidbodyConstraints x, RigidbodyConstraints y,
              RigidbodyConstraints z) {
    return {HasAll(constraints, x) ? 0.0f : 1.0f, HasAll(constraints, y) ? 0.0f : 1.0f,
            HasAll(constraints, z) ? 0.0f : 1.0f};
}

Vec3 LinearFreedom(const RigidBody& body) {
    return FreeAxes(body.Constraints(), RigidbodyConstraints::FreezePositionX, RigidbodyConstraints::FreezePositionY,
                    RigidbodyConstraints::FreezePositionZ);
}

Vec3 AngularFreedom(const RigidBody& body) {
    return FreeAxes(body.Constraints(), RigidbodyConstraints::FreezeRotationX, RigidbodyConstraints::FreezeRotationY,
                    RigidbodyConstraints::FreezeRotationZ);
}

} // namespace

// The settings are kept by pointer and must outlive the scene. The backend's pair filter captures
// `this`, so the scene must stay at the same address while the backend exists.
PhysicsScene::PhysicsScene(const PhysicsSettings& settings)
    : _settings(&settings),
      _backend(std::make_unique<BulletBackend>(settings.gravity, settings.solverIterations,
                                               [this](int a, int b) { return PairMayCollide(a, b); })),
      _grid(settings.queryCellSize, settings.queryGridCells) {}

PhysicsScene::~PhysicsScene() {
    // Components outlive a scene's physics when the scene changes; they must not point into it.
    for (ColliderRecord& record : _colliders) {
        if (record.collider) {
            record.collider->_slot = -1;
            record.collider->_world = nullptr;
        }
    }
    for (BodyRecord& record : _bodies) {
        if (record.body) {
            record.body->_slot = -1;
            record.body->_world = nullptr;
        }
    }
}

// Layers are read from the objects themselves, not from the records, so a refilter sees the
// current layer. An empty slot collides with nothing.
bool PhysicsScene::PairMayCollide(int a, int b) const {
    const Collider* ca = _colliders[static_cast<size_t>(a)].collider;
    const Collider* cb = _colliders[static_cast<size_t>(b)].collider;
    return ca && cb && _settings->LayersCollide(ca->GetGameObject().Layer(), cb->GetGameObject().Layer());
}

// Bodies carry their own gravity vector, so each one is updated as well. ParametersOf reads it
// from the settings, not from the argument: the settings must already hold the new value when this
// is called.
void PhysicsScene::SetGravity(const Vec3& gravity) {
    _backend->SetGravity(gravity);
    for (size_t i = 0; i < _bodies.size(); ++i) {
        if (RigidBody* body = _bodies[i].body) {
            _backend->SetBodyParameters(static_cast<int>(i), ParametersOf(*body));
        }
    }
}

// A slot of -1, meaning no body, is not dynamic; any other slot must be occupied.
bool PhysicsScene::IsDynamic(int body) const {
    return body >= 0 && !_bodies[static_cast<size_t>(body)].body->IsKinematic();
}

void PhysicsScene::RefilterAll() {
    _backend->RefilterAll();
}

// ---- Colliders --------------------------------------------------------------------------------------------

int PhysicsScene::OwnerBodyOf(const Collider& collider) const {
    // The walk starts at the collider's own object and goes up, so the nearest registered body
    // wins.
    for (const Transform* t = &collider.GetTransform(); t; t = t->Parent()) {
        const auto* body = t->GetGameObject().GetComponent<RigidBody>();
        // A body that holds no slot here is passed over and the search continues with the parents.
        // Comparing with the record also rejects a body that RemoveBody is taking out, whose
        // record is already reset while its _slot may still be set.
        if (body && body->_slot >= 0 && body->_world != nullptr &&
            _bodies[static_cast<size_t>(body->_slot)].body == body) {
            return body->_slot;
        }
    }
    return -1;
}

int PhysicsScene::AddCollider(Collider& collider, int owner) {
    int slot = 0;
    if (!_freeColliders.empty()) {
        slot = _freeColliders.back();
        _freeColliders.pop_back();
    } else {
        slot = static_cast<int>(_colliders.size());
        _colliders.emplace_back();
    }
    // Taken only now, since growing the vector above can move the records.
    ColliderRecord& record = _colliders[static_cast<size_t>(slot)];
    record = ColliderRecord{};
    record.collider = &collider;
    // The key, trigger flag and layer must be set before Attach: Place copies the key and layer,
    // and the trigger flag decides how the collider enters the backend.
    record.key = collider.GetInstanceID();
    record.trigger = collider.IsTrigger();
    record.layer = collider.GetGameObject().Layer();
    ++_colliderCount;
    Attach(slot, owner);
    return slot;
}

void PhysicsScene::RemoveCollider(int slot) {
    // Detach comes first, while the record still knows its body and trigger flag. The old entry in
    // _placed may stay, because queries reach it only through the grid.
    Detach(slot);
    _grid.Remove(slot);
    _colliders[static_cast<size_t>(slot)] = ColliderRecord{};
    _freeColliders.push_back(slot);
    --_colliderCount;
}

void PhysicsScene::ReshapeCollider(int slot) {
    // Saved before Detach, which resets the recorded body to -1.
    const int body = _colliders[static_cast<size_t>(slot)].body;
    Detach(slot);
    Attach(slot, body);
}

// Does nothing when the owner is unchanged; otherwise Attach reads the transforms afresh and works
// out the place within the new body.
void PhysicsScene::Reattach(int slot, int owner) {
    if (_colliders[static_cast<size_t>(slot)].body != owner) {
        Detach(slot);
        Attach(slot, owner);
    }
}

// Updates what the queries see, the placement and the grid listing, and leaves the backend to the
// caller. Both are written together because the grid picks candidates by box and the exact test
// then reads the placement of the same slot.
void PhysicsScene::Place(int slot, const WorldShape& shape) {
    // Placements share the collider slots but grow here, on a slot's first placement.
    if (static_cast<size_t>(slot) >= _placed.size()) {
        _placed.resize(static_cast<size_t>(slot) + 1);
    }
    const ColliderRecord& record = _colliders[static_cast<size_t>(slot)];
    Placement& placed = _placed[static_cast<size_t>(slot)];
    const Bounds bounds = shape.ComputeBounds();
    placed.lo = bounds.Min();
    placed.hi = bounds.Max();
    placed.layer = record.layer;
    placed.key = record.key;
    placed.shape = shape;
    _grid.Set(slot, bounds, record.layer);
}

void PhysicsScene::Attach(int slot, int body) {
    ColliderRecord& record = _colliders[static_cast<size_t>(slot)];
    const Transform& t = record.collider->GetTransform();
    // Recorded so that the next PollStatic does not take the collider's first pose for a move.
    record.seenPosition = t.Position();
    record.seenRotation = t.Rotation();
    record.seenScale = t.LossyScale();
    const WorldShape world = WorldShape::Place(record.collider->ShapeInLocalSpace(), record.seenPosition,
                                               record.seenRotation, record.seenScale);
    Place(slot, world);
    record.body = body;
    record.inBackend = true;
    if (body >= 0) {
        BodyRecord& owner = _bodies[static_cast<size_t>(body)];
        // The slot must be listed and its local shape set before RebuildBodyShape, which reads
        // both.
        owner.colliders.push_back(slot);
        const Transform& bt = owner.body->GetTransform();
        // The shape as seen from the body, from which its world shape is later rebuilt. With the
        // body unrotated at (10,0,0), a collider centred at (10,1,0) is stored at (0,1,0).
        record.local = world.RelativeTo(bt.Position(), bt.Rotation());
        // A trigger gets a proxy of its own even on a body; a solid collider becomes a child of
        // the body's shape.
        if (record.trigger) {
            _backend->AddProxy(slot, ProxyKind::BodyTrigger, body, world);
        } else {
            RebuildBodyShape(body);
        }
    } else {
        _backend->AddProxy(slot, record.trigger ? ProxyKind::StaticTrigger : ProxyKind::Static, -1, world);
    }
}

void PhysicsScene::Detach(int slot) {
    ColliderRecord& record = _colliders[static_cast<size_t>(slot)];
    // Colliders that RemoveBody has already taken out of the backend end here, so their proxy or
    // body is not touched twice. The grid listing is left alone: Attach overwrites it and
    // RemoveCollider drops it.
    if (!record.inBackend) {
        return;
    }
    record.inBackend = false;
    const int body = std::exchange(record.body, -1);
    if (body < 0) {
        _backend->RemoveProxy(slot);
        return;
    }
    auto& list = _bodies[static_cast<size_t>(body)].colliders;
    // The slot has to leave the list before the rebuild, or the new shape would still contain it.
    list.erase(std::remove(list.begin(), list.end(), slot), list.end());
    if (record.trigger) {
        _backend->RemoveProxy(slot);
    } else {
        RebuildBodyShape(body);
    }
}

// Replaces the whole set of solid children from the records. With only triggers left on the body,
// the backend receives an empty list.
void PhysicsScene::RebuildBodyShape(int body) {
    std::vector<BodyChild> children;
    for (int slot : _bodies[static_cast<size_t>(body)].colliders) {
        const ColliderRecord& record = _colliders[static_cast<size_t>(slot)];
        if (!record.trigger) {
            children.push_back({slot, record.local});
        }
    }
    _backend->SetBodyChildren(body, children);
}

// ---- Bodies -----------------------------------------------------------------------------------------------

BodyParameters PhysicsScene::ParametersOf(const RigidBody& body) const {
    BodyParameters p;
    p.mass = body.Mass();
    p.kinematic = body.IsKinematic();
    p.gravity = body.UseGravity() ? _settings->gravity : Vec3(0.0f);
    p.linearFactor = LinearFreedom(body);
    p.angularFactor = AngularFreedom(body);
    return p;
}

// Starts with no colliders; they join through Attach or Reattach. Velocities stored on the
// component before it had a slot are carried over, with frozen axes zeroed.
int PhysicsScene::AddBody(RigidBody& body) {
    int slot = 0;
    if (!_freeBodies.empty()) {
        slot = _freeBodies.back();
        _freeBodies.pop_back();
    } else {
        slot = static_cast<int>(_bodies.size());
        _bodies.emplace_back();
    }
    BodyRecord& record = _bodies[static_cast<size_t>(slot)];
    record = BodyRecord{};
    record.body = &body;
    const Transform& t = body.GetTransform();
    record.seenPosition = t.Position();
    record.seenRotation = t.Rotation();
    record.seenScale = t.LossyScale();
    ++_bodyCount;
    _backend->AddBody(slot, ParametersOf(body), record.seenPosition, record.seenRotation,
                      body._velocity * LinearFreedom(body), body._angularVelocity * AngularFreedom(body));
    return slot;
}

std::vector<int> PhysicsScene::RemoveBody(int slot) {
    // A copy, because the record is reset below while the slots are still needed.
    const std::vector<int> attached = _bodies[static_cast<size_t>(slot)].colliders;
    for (int s : attached) {
        ColliderRecord& record = _colliders[static_cast<size_t>(s)];
        if (record.trigger) {
            _backend->RemoveProxy(s);
        }
        // The records are cleared by hand instead of through Detach, which would rebuild the dying
        // body's shape for each solid collider.
        record.body = -1;
        record.inBackend = false; // the solid ones go with the body
    }
    _backend->RemoveBody(slot);
    _bodies[static_cast<size_t>(slot)] = BodyRecord{};
    _freeBodies.push_back(slot);
    --_bodyCount;
    std::vector<int> leaving;
    for (int s : attached) {
        Collider* collider = _colliders[static_cast<size_t>(s)].collider;
        // This runs after the body's record is reset, so OwnerBodyOf cannot find the old body
        // again: the collider goes to a body further up, or becomes static.
        if (collider->IsActiveAndEnabled()) {
            Attach(s, OwnerBodyOf(*collider));
        } else {
            leaving.push_back(s); // its object is going inactive too; it leaves a moment later anyway
        }
    }
    // These slots are still registered and still in the grid, though out of the backend, so
    // removing them is left to the caller.
    return leaving;
}

void PhysicsScene::UpdateBodyParameters(int slot) {
    _backend->SetBodyParameters(slot, ParametersOf(*_bodies[static_cast<size_t>(slot)].body));
}

// A kinematic body reports zero however its transform is being moved.
Vec3 PhysicsScene::Velocity(int body) const {
    return _bodies[static_cast<size_t>(body)].body->IsKinematic() ? Vec3(0.0f) : _backend->LinearVelocity(body);
}

// Ignored for a kinematic body; on a dynamic one, frozen axes are zeroed before the backend gets
// the velocity.
void PhysicsScene::SetVelocity(int body, const Vec3& velocity) {
    const RigidBody& rb = *_bodies[static_cast<size_t>(body)].body;
    if (!rb.IsKinematic()) {
        _backend->SetLinearVelocity(body, velocity * LinearFreedom(rb));
    }
}

Vec3 PhysicsScene::AngularVelocity(int body) const {
    return _bodies[static_cast<size_t>(body)].body->IsKinematic() ? Vec3(0.0f) : _backend->AngularVelocity(body);
}

void PhysicsScene::SetAngularVelocity(int body, const Vec3& velocity) {
    const RigidBody& rb = *_bodies[static_cast<size_t>(body)].body;
    if (!rb.IsKinematic()) {
        _backend->SetAngularVelocity(body, velocity * AngularFreedom(rb));
    }
}

void PhysicsScene::AddForce(int body, const Vec3& force, ForceMode mode) {
    const RigidBody& rb = *_bodies[static_cast<size_t>(body)].body;
    if (rb.IsKinematic()) {
        return;
    }
    // The floor keeps the division below finite for a mass of zero.
    const float mass = std::max(rb.Mass(), 1e-6f);
    switch (mode) {
    case ForceMode::Force:
        _backend->ApplyForce(body, force);
        break;
    case ForceMode::Acceleration:
        // Scaled by mass so that bodies of different mass gain the same speed: an acceleration of
        // 3 on mass 2 becomes a force of 6.
        _backend->ApplyForce(body, force * mass);
        break;
    case ForceMode::Impulse:
        // Goes through SetVelocity so that frozen axes stay still. An impulse of 10 on mass 2 adds
        // 5 to the velocity.
        SetVelocity(body, _backend->LinearVelocity(body) + force / mass);
        break;
    case ForceMode::VelocityChange:
        SetVelocity(body, _backend->LinearVelocity(body) + force);
        break;
    }
}

void PhysicsScene::AddTorque(int body, const Vec3& torque, ForceMode mode) {
    if (_bodies[static_cast<size_t>(body)].body->IsKinematic()) {
        return;
    }
    switch (mode) {
    case ForceMode::Force:
        _backend->ApplyTorque(body, torque);
        break;
    case ForceMode::Acceleration:
        // Bullet takes torques, not angular accelerations; this one is added to the spin before the step.
        _bodies[static_cast<size_t>(body)].pendingAngularAcceleration += torque;
        break;
    case ForceMode::Impulse:
        // Left to the backend, since the spin an impulse gives depends on the body's inertia, not
        // just its mass.
        _backend->ApplyTorqueImpulse(body, torque);
        break;
    case ForceMode::VelocityChange:
        SetAngularVelocity(body, _backend->AngularVelocity(body) + torque);
        break;
    }
}

// ---- Sync ---------------------------------------------------------------------------------------------------

void PhysicsScene::PollTransforms() {
    for (size_t i = 0; i < _bodies.size(); ++i) {
        if (_bodies[i].body) {
            PollBody(static_cast<int>(i));
        }
    }
    // Colliders on a body are skipped, because PollBody looks after them.
    for (size_t i = 0; i < _colliders.size(); ++i) {
        if (_colliders[i].collider && _colliders[i].body < 0) {
            PollStatic(static_cast<int>(i));
        }
    }
}

void PhysicsScene::PollBody(int slot) {
    BodyRecord& record = _bodies[static_cast<size_t>(slot)];
    const Transform& t = record.body->GetTransform();
    const Vec3 position = t.Position();
    const Quat rotation = t.Rotation();
    const Vec3 scale = t.LossyScale();
    // The comparison can be exact because the seen pose is what the transform itself read back, so
    // rounding in the transform does not look like a move.
    const bool moved = position != record.seenPosition || rotation != record.seenRotation;
    const bool rescaled = scale != record.seenScale;
    if (moved) {
        _backend->TeleportBody(slot, position, rotation);
        record.seenPosition = position;
        record.seenRotation = rotation;
    }
    record.seenScale = scale;
    // The flags gather what the colliders need, so that a body with several changed children is
    // rebuilt or refiltered once, after the loop.
    bool rebuild = false;
    bool refilter = false;
    bool replaced = false;
    for (int s : record.colliders) {
        ColliderRecord& c = _colliders[static_cast<size_t>(s)];
        const int layer = c.collider->GetGameObject().Layer();
        if (layer != c.layer) {
            // The layer is held in the record, the placement and the grid tag; all three change
            // together, or queries would filter by an old layer.
            c.layer = layer;
            _placed[static_cast<size_t>(s)].layer = layer;
            _grid.SetTag(s, layer);
            // A trigger can be refiltered alone through its own proxy, while a solid collider
            // shares its body's and waits for the end of the loop.
            if (c.trigger) {
                _backend->RefilterProxy(s);
            } else {
                refilter = true;
            }
        }
        // A collider on the body's own object keeps its place in the body unless the scale changes;
        // one on a child object may be moved within the body by code or animation.
        if (rescaled || &c.collider->GetGameObject() != &record.body->GetGameObject()) {
            const WorldShape local = c.collider->ShapeInWorld().RelativeTo(position, rotation);
            // Going to world space and back leaves rounding errors, and without the tolerance a
            // moving body could rebuild its shape over nothing.
            if (!NearlySame(local, c.local)) {
                c.local = local;
                replaced = true;
                // A trigger moved within the body needs no rebuild, only the refresh at the end,
                // which moves its proxy.
                rebuild = rebuild || !c.trigger;
            }
        }
    }
    if (rebuild) {
        RebuildBodyShape(slot);
    } else if (refilter) {
        _backend->RefilterBody(slot);
    }
    // Must follow the teleport and the new local shapes, since RefreshAttached combines the
    // backend's pose with them.
    if (moved || replaced) {
        RefreshAttached(slot);
    }
}

void PhysicsScene::PollStatic(int slot) {
    ColliderRecord& record = _colliders[static_cast<size_t>(slot)];
    const Transform& t = record.collider->GetTransform();
    const Vec3 position = t.Position();
    const Quat rotation = t.Rotation();
    const Vec3 scale = t.LossyScale();
    if (position != record.seenPosition || rotation != record.seenRotation || scale != record.seenScale) {
        record.seenPosition = position;
        record.seenRotation = rotation;
        record.seenScale = scale;
        const WorldShape world = WorldShape::Place(record.collider->ShapeInLocalSpace(), position, rotation, scale);
        // If the layer changed in the same poll, this still tags the listing with the old one; the
        // layer check below then corrects it.
        Place(slot, world);
        _backend->MoveProxy(slot, world);
    }
    const int layer = record.collider->GetGameObject().Layer();
    if (layer != record.layer) {
        record.layer = layer;
        _placed[static_cast<size_t>(slot)].layer = layer;
        _grid.SetTag(slot, layer);
        _backend->RefilterProxy(slot);
    }
}

// Derives world shapes from the backend's pose, not the transform's. A local centre of (0,1,0) on
// an unrotated body at (10,0,0) is placed at (10,1,0). Solid colliders already move with the body
// in the backend, so just the triggers need their proxies moved.
void PhysicsScene::RefreshAttached(int slot) {
    Vec3 position;
    Quat rotation;
    _backend->GetBodyPose(slot, position, rotation);
    for (int s : _bodies[static_cast<size_t>(slot)].colliders) {
        ColliderRecord& c = _colliders[static_cast<size_t>(s)];
        const WorldShape world = c.local.Moved(position, rotation);
        Place(s, world);
        if (c.trigger) {
            _backend->MoveProxy(s, world);
        }
    }
}

void PhysicsScene::Step(float deltaTime) {
    BeforeStep(deltaTime);
    _backend->Step(deltaTime);
    AfterStep();
}

void PhysicsScene::BeforeStep(float deltaTime) {
    // Moves made by code since the last step must reach the backend before velocities are adjusted
    // and the step runs.
    PollTransforms();
    for (size_t i = 0; i < _bodies.size(); ++i) {
        BodyRecord& record = _bodies[i];
        if (!record.body || record.body->IsKinematic()) {
            continue;
        }
        const int slot = static_cast<int>(i);
        const RigidBody& body = *record.body;
        Vec3 velocity = _backend->LinearVelocity(slot);
        if (body.Drag() > 0.0f) {
            // Dividing instead of subtracting means that even a huge drag or time step slows the
            // body without reversing it. With drag 2 and a step of 0.02, a speed of 10 becomes 10
            // / 1.04, about 9.62.
            velocity /= 1.0f + body.Drag() * deltaTime;
            _backend->SetLinearVelocity(slot, velocity);
        }
        Vec3 spin = _backend->AngularVelocity(slot);
        // A stored acceleration of 5 over a step of 0.02 adds 0.1 to the spin, before angular drag
        // and on free axes only.
        const Vec3 push = record.pendingAngularAcceleration * deltaTime;
        if (body.AngularDrag() > 0.0f || push != Vec3(0.0f)) {
            spin = (spin + push * AngularFreedom(body)) / (1.0f + body.AngularDrag() * deltaTime);
            _backend->SetAngularVelocity(slot, spin);
        }
        // Cleared after one use, so a lasting angular acceleration has to be added again for each
        // step.
        record.pendingAngularAcceleration = Vec3(0.0f);
        // Kept because the solver is about to change the velocity; this is the value with drag
        // applied but before the step.
        record.velocityBeforeStep = velocity;
    }
}

void PhysicsScene::AfterStep() {
    for (size_t i = 0; i < _bodies.size(); ++i) {
        BodyRecord& record = _bodies[i];
        // A sleeping body has not moved since it last wrote its pose.
        if (!record.body || record.body->IsKinematic() || !_backend->IsAwake(static_cast<int>(i))) {
            continue;
        }
        const int slot = static_cast<int>(i);
        Vec3 position;
        Quat rotation;
        _backend->GetBodyPose(slot, position, rotation);
        // A body the step left where its transform already is (a walker the navigation put there, standing
        // on the ground) keeps its transform and its place in the queries: writing it would only show the
        // navigation a push of rounding size and hand the next step a teleport. Drift below the tolerance is
        // not lost: it is measured from the transform, so it is written once it adds up.
        if (NearlySamePose(position, rotation, record.seenPosition, record.seenRotation)) {
            continue;
        }
        Transform& t = record.body->GetTransform();
        t.SetPosition(position);
        t.SetRotation(rotation);
        // What the transform reads back, so the next step sees no move by code.
        record.seenPosition = t.Position();
        record.seenRotation = t.Rotation();
        // Brings the attached colliders' grid boxes and trigger proxies to the new pose, so
        // queries after the step find them there.
        RefreshAttached(slot);
    }
}

// ---- Contacts and queries -------------------------------------------------------------------------------------

void PhysicsScene::CollectTouches(std::vector<ContactTracker::Touch>& out) {
    out.clear();
    _raw.clear();
    _backend->CollectContacts(_raw);
    for (RawContact& contact : _raw) {
        // Halfway between the two surfaces, then the pair in slot order with the normal still from b to a.
        contact.point += contact.normalOnB * (0.5f * contact.distance);
        // Slots 7 and 3 become 3 and 7 with the normal flipped, so a pair has one form whichever
        // way it is reported. The midpoint above has to be taken first, as it relies on the
        // unflipped normal.
        if (contact.a > contact.b) {
            std::swap(contact.a, contact.b);
            contact.normalOnB = -contact.normalOnB;
        }
    }
    // Puts the points of one pair side by side, smallest distance first, and leaves the pairs in
    // the order ContactTracker::Update needs for its merge with the old list.
    std::sort(_raw.begin(), _raw.end(), [](const RawContact& x, const RawContact& y) {
        return x.a != y.a ? x.a < y.a : (x.b != y.b ? x.b < y.b : x.distance < y.distance);
    });
    for (const RawContact& contact : _raw) {
        // Only accepted pairs are compared here; further points of a rejected pair run through the
        // checks below again and are rejected again.
        if (!out.empty() && out.back().a == contact.a && out.back().b == contact.b) {
            continue; // the first of a pair is its deepest point
        }
        const ColliderRecord& a = _colliders[static_cast<size_t>(contact.a)];
        const ColliderRecord& b = _colliders[static_cast<size_t>(contact.b)];
        // Bullet's filters already keep these apart; this holds the rule in one readable place too.
        const bool trigger = a.trigger || b.trigger;
        // Drops pairs of two static colliders, pairs on the same body, and solid pairs where
        // neither side is dynamic. A trigger pair needs no dynamic side, so a kinematic body still
        // sets off a static trigger.
        if (!a.collider || !b.collider || (a.body < 0 && b.body < 0) || (a.body >= 0 && a.body == b.body) ||
            (!trigger && !IsDynamic(a.body) && !IsDynamic(b.body)) || !PairMayCollide(contact.a, contact.b)) {
            continue;
        }
        // Pairs with a gap between them are passed on too; the tracker decides by distance whether
        // they touch.
        out.push_back({contact.a, contact.b, trigger, contact.distance, contact.point, contact.normalOnB});
    }
}

std::optional<RaycastHit> PhysicsScene::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                                                int layerMask, QueryTriggers triggers) {
    const float length = glm::length(direction);
    // Written as negated comparisons so that NaN is turned away along with a zero direction or a
    // distance of zero or less.
    if (!(length > 1e-12f) || !(maxDistance > 0.0f)) {
        return std::nullopt;
    }
    // Bullet's ray test needs an end point; a hundred kilometres is past any stage.
    const float reach = std::min(maxDistance, 1e5f);
    const Vec3 unit = direction / length;
    // Decides by slot which colliders the ray may hit. The layer comes from the record, so it is
    // the one last polled.
    const auto accept = [&](int slot) {
        const ColliderRecord& record = _colliders[static_cast<size_t>(slot)];
        return record.collider && (triggers == QueryTriggers::Collide || !record.trigger) &&
               (LayerBit(record.layer) & layerMask) != 0;
    };
    const auto hit = _backend->Raycast(origin, origin + unit * reach, accept);
    if (!hit) {
        return std::nullopt;
    }
    const ColliderRecord& record = _colliders[static_cast<size_t>(hit->slot)];
    RaycastHit result;
    result.collider = record.collider;
    if (record.body >= 0) {
        result.body = _bodies[static_cast<size_t>(record.body)].body;
    }
    // The fraction counts along the shortened reach, not maxDistance: with an infinite maxDistance
    // the reach is 1e5, and a fraction of 0.0001 means 10 units.
    result.distance = reach * hit->fraction;
    result.point = origin + unit * result.distance;
    result.normal = hit->normal;
    return result;
}

int PhysicsScene::OverlapVerticalCylinder(const Vec3& point, float radius, std::vector<Collider*>& results, int maxHits,
                                          int layerMask) {
    results.clear();
    // A NaN or negative radius finds nothing, as does a limit of zero hits. A negative limit means
    // no limit.
    if (!(radius >= 0.0f) || maxHits == 0) {
        return 0;
    }
    _hits.clear();
    const float reach = radius * radius;
    // The column starts at the point and goes up without end; a box whose top lies more than the
    // radius below the point cannot be in reach.
    _grid.Query(point.x - radius, point.z - radius, point.x + radius, point.z + radius, point.y - radius,
                [&](int slot, int layer) {
                    if ((LayerBit(layer) & layerMask) == 0) {
                        return;
                    }
                    const Placement& placed = _placed[static_cast<size_t>(slot)];
                    // The grid matched boxes to the column's square; the box against its circle first.
                    const float dx = std::max({placed.lo.x - point.x, point.x - placed.hi.x, 0.0f});
                    const float dz = std::max({placed.lo.z - point.z, point.z - placed.hi.z, 0.0f});
                    // Cheap test first, exact shape second. With radius 2.5 and a box 2 away in
                    // both x and z, the square matches, but 4 + 4 = 8 exceeds 6.25, so the corner
                    // is rejected without the shape test.
                    if (dx * dx + dz * dz <= reach && placed.shape.DistanceToUpwardRay(point, placed.hi.y) <= radius) {
                        _hits.emplace_back(placed.key, slot);
                    }
                });
    // The grid visits in no fixed order. Sorting by key before cutting to maxHits makes both the
    // order and the choice of hits repeatable: the lowest keys are kept.
    std::sort(_hits.begin(), _hits.end());
    const size_t count = maxHits < 0 ? _hits.size() : std::min(_hits.size(), static_cast<size_t>(maxHits));
    for (size_t i = 0; i < count; ++i) {
        results.push_back(_colliders[static_cast<size_t>(_hits[i].second)].collider);
    }
    return static_cast<int>(count);
}

} // namespace holdout
