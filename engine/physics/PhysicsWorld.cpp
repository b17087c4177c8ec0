/*
 * Keeps one PhysicsScene in step with the loaded scene and turns touching colliders into contact
 * events. Register gives a component a slot in the PhysicsScene and records it in the component;
 * later calls use that slot until the component leaves and it goes back to -1. The Physics phase
 * steps and gathers contacts, and the Contacts phase delivers what was queued, so these callbacks
 * run outside the step. Colliders leave through Release, which ends their contacts first. Queries
 * pass straight to the PhysicsScene and find nothing while no scene is loaded.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"

namespace holdout {

// _settings is declared before _physics in the class, so it is filled by the time the PhysicsScene
// is built from it. The parameter has been moved from by then and must not be read.
PhysicsWorld::PhysicsWorld(PhysicsSettings settings)
    : _settings(std::move(settings)), _physics(std::make_unique<PhysicsScene>(_settings)) {}

PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::Reset() {
    // Contacts name colliders by slot, and the slots belong to the PhysicsScene being replaced, so
    // the tracker is emptied along with it.
    _contacts.Clear();
    _physics = std::make_unique<PhysicsScene>(_settings);
}

void PhysicsWorld::SetGravity(const Vec3& gravity) {
    // Stored as well as passed on, so Gravity() agrees and a PhysicsScene built by a later Reset
    // starts with the same value.
    _settings.gravity = gravity;
    _physics->SetGravity(gravity);
}

void PhysicsWorld::SetLayersCollide(int a, int b, bool collide) {
    // A pair already in the wanted state skips the refiltering.
    if (_settings.LayersCollide(a, b) != collide) {
        _settings.SetLayersCollide(a, b, collide);
        _physics->RefilterAll();
    }
}

// ---- Frame ----------------------------------------------------------------------------------------------

void PhysicsWorld::Step(FramePhase phase, float deltaTime) {
    if (_scene == nullptr) {
        return;
    }
    if (phase == FramePhase::Physics) {
        _physics->Step(deltaTime);
        GatherContacts();
    } else if (phase == FramePhase::Contacts) {
        _contacts.DeliverQueued();
    }
}

void PhysicsWorld::OnSceneLoaded(Scene& scene) {
    Reset();
    // Register turns away components whose scene is not _scene, so this must be set before the
    // loops below.
    _scene = &scene;
    // A world added to a running scene takes in what is already awake; a fresh scene has nothing yet.
    for (RigidBody* body : scene.FindObjectsOfType<RigidBody>()) {
        if (body->HasAwoken() && body->IsActiveAndEnabled()) {
            Register(*body);
        }
    }
    // Colliders come after bodies so that each can be given its owner as it is added, instead of
    // being reattached when the body arrives.
    for (Collider* collider : scene.FindObjectsOfType<Collider>()) {
        if (collider->HasAwoken() && collider->IsActiveAndEnabled()) {
            Register(*collider);
        }
    }
}

void PhysicsWorld::OnSceneUnloading(Scene& scene) {
    if (&scene == _scene) {
        Reset();
        // With no scene, Register refuses every component and Step does nothing until the next
        // load.
        _scene = nullptr;
    }
}

void PhysicsWorld::SyncTransforms() {
    if (_scene) {
        _physics->PollTransforms();
    }
}

// ---- Components -------------------------------------------------------------------------------------------

bool PhysicsWorld::Owns(const Collider& collider) const {
    // A slot number means something only in the world that handed it out, so both are checked.
    return collider._slot >= 0 && collider._world == this;
}

bool PhysicsWorld::Owns(const RigidBody& body) const {
    return body._slot >= 0 && body._world == this;
}

void PhysicsWorld::Register(Collider& collider) {
    if (collider._slot >= 0 || _scene != &collider.GetScene()) {
        return;
    }
    collider._slot = _physics->AddCollider(collider, _physics->OwnerBodyOf(collider));
    collider._world = this;
}

void PhysicsWorld::Unregister(Collider& collider) {
    if (Owns(collider)) {
        // A destroy request on the collider or on its object counts, since either means it may not
        // live until the next contact pass.
        Release(collider._slot, collider.IsDestroyRequested() || collider.GetGameObject().IsDestroyRequested());
    }
}

// Takes one collider out of the world. The exit events are built first, because MakeEvent reads
// both records and this one is about to go; the collider pointer is fetched before the removal for
// the same reason.
void PhysicsWorld::Release(int slot, bool deliverExitsNow) {
    std::vector<std::pair<int, int>> ended;
    _contacts.Remove(slot, ended);
    std::vector<ContactEvent> exits;
    exits.reserve(ended.size());
    for (const auto& [a, b] : ended) {
        exits.push_back(MakeEvent(a, b, ContactKind::TriggerExit, nullptr));
    }
    Collider* collider = _physics->ColliderAt(slot).collider;
    _physics->RemoveCollider(slot);
    collider->_slot = -1;
    collider->_world = nullptr;
    // Everything is settled before any callback runs, so a callback may touch the world freely.
    if (deliverExitsNow) {
        _contacts.DeliverNow(exits);
    } else {
        for (ContactEvent& exit : exits) {
            _contacts.Queue(std::move(exit));
        }
    }
}

// Handles a collider that was disabled earlier and is destroyed while its exits still wait in the
// queue. It may have no slot by now, so the events are looked up by the collider itself.
void PhysicsWorld::OnColliderDestroyed(Collider& collider) {
    if (_scene != &collider.GetScene()) {
        return;
    }
    std::vector<ContactEvent> exits;
    _contacts.TakeQueued(collider, exits);
    _contacts.DeliverNow(exits);
}

void PhysicsWorld::OnColliderShapeChanged(Collider& collider) {
    if (Owns(collider)) {
        // Same slot, so contacts carry on if the shapes still touch.
        _physics->ReshapeCollider(collider._slot);
    }
}

void PhysicsWorld::OnColliderTriggerChanged(Collider& collider) {
    if (Owns(collider)) {
        // A trigger and a solid collider are different contacts: the old ones end, new ones start.
        Release(collider._slot, false);
        // Works only because Release has set the slot back to -1; Register returns at once for a
        // collider that still has one.
        Register(collider);
    }
}

RigidBody* PhysicsWorld::AttachedBody(const Collider& collider) const {
    if (!Owns(collider)) {
        return nullptr;
    }
    // Negative for a collider that belongs to no body.
    const int body = _physics->ColliderAt(collider._slot).body;
    return body >= 0 ? _physics->BodyAt(body).body : nullptr;
}

void PhysicsWorld::Register(RigidBody& body) {
    // A body that already has a slot is left as it is, so OnEnable and OnSceneLoaded may both
    // reach it.
    if (body._slot >= 0 || _scene != &body.GetScene()) {
        return;
    }
    body._slot = _physics->AddBody(body);
    body._world = this;
    // Colliders already in the world on this object or below it now move with it.
    for (Collider* collider : body.GetGameObject().GetComponentsInChildren<Collider>()) {
        if (Owns(*collider)) {
            // The owner is looked up for each collider, since one further down may sit under
            // another body of its own.
            _physics->Reattach(collider->_slot, _physics->OwnerBodyOf(*collider));
        }
    }
}

void PhysicsWorld::Unregister(RigidBody& body) {
    if (!Owns(body)) {
        return;
    }
    // The slot is copied and the body's link cleared before any Release below, so callbacks run
    // from there already see the body as outside the world.
    const int slot = body._slot;
    body._slot = -1;
    body._world = nullptr;
    // A body that comes back (a pooled pickup) starts from rest.
    body._velocity = Vec3(0.0f);
    body._angularVelocity = Vec3(0.0f);
    // These colliders go out with the body, by the same rule as in Unregister for a collider:
    // exits are queued unless the collider is being destroyed.
    for (int leaving : _physics->RemoveBody(slot)) {
        const Collider& collider = *_physics->ColliderAt(leaving).collider;
        Release(leaving, collider.IsDestroyRequested() || collider.GetGameObject().IsDestroyRequested());
    }
}

void PhysicsWorld::OnBodyParametersChanged(RigidBody& body) {
    if (Owns(body)) {
        _physics->UpdateBodyParameters(body._slot);
    }
}

// ---- Contacts ---------------------------------------------------------------------------------------------

void PhysicsWorld::GatherContacts() {
    _physics->CollectTouches(_touches);
    _contacts.Update(_touches, [this](const ContactTracker::Touch& touch, ContactKind kind) {
        // An ended trigger has no touch to describe, so its event keeps the default point and
        // normal.
        return MakeEvent(touch.a, touch.b, kind, kind == ContactKind::TriggerExit ? nullptr : &touch);
    });
}

ContactEvent PhysicsWorld::MakeEvent(int a, int b, ContactKind kind, const ContactTracker::Touch* touch) const {
    const PhysicsScene::ColliderRecord* first = &_physics->ColliderAt(a);
    const PhysicsScene::ColliderRecord* second = &_physics->ColliderAt(b);
    float sign = 1.0f;
    // The side with the smaller key becomes a, whatever order the slots came in. With keys 40 and
    // 12 the sides swap, and a normal of (0, 1, 0) is turned to point down so that it still fits
    // the new order.
    if (first->key > second->key) {
        std::swap(first, second);
        std::swap(a, b);
        sign = -1.0f;
    }
    ContactEvent event;
    event.kind = kind;
    event.slotA = a;
    event.slotB = b;
    event.a = first->collider;
    event.b = second->collider;
    event.keyA = first->key;
    event.keyB = second->key;
    // The solver has already changed the velocities, so events carry those from before the step: a
    // body that landed at 5 units per second may be at rest by now.
    const auto velocityOf = [](const PhysicsScene::BodyRecord& body) {
        return body.body->IsKinematic() ? Vec3(0.0f) : body.velocityBeforeStep;
    };
    if (first->body >= 0) {
        event.bodyA = _physics->BodyAt(first->body).body;
        event.velocityA = velocityOf(_physics->BodyAt(first->body));
    }
    if (second->body >= 0) {
        event.bodyB = _physics->BodyAt(second->body).body;
        event.velocityB = velocityOf(_physics->BodyAt(second->body));
    }
    if (touch) {
        event.point = touch->point;
        event.normal = touch->normal * sign;
    }
    return event;
}

// ---- Queries ----------------------------------------------------------------------------------------------

std::optional<RaycastHit> PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                                                int layerMask, QueryTriggers triggers) {
    if (_scene == nullptr) {
        return std::nullopt;
    }
    return _physics->Raycast(origin, direction, maxDistance, layerMask, triggers);
}

std::vector<Collider*> PhysicsWorld::OverlapVerticalCylinder(const Vec3& point, float radius, int maxHits,
                                                             int layerMask) {
    std::vector<Collider*> results;
    OverlapVerticalCylinder(point, radius, results, maxHits, layerMask);
    return results;
}

int PhysicsWorld::OverlapVerticalCylinder(const Vec3& point, float radius, std::vector<Collider*>& results, int maxHits,
                                          int layerMask) {
    // Cleared before the scene check, so a reused buffer does not keep an earlier query's hits.
    results.clear();
    if (_scene == nullptr) {
        return 0;
    }
    return _physics->OverlapVerticalCylinder(point, radius, results, maxHits, layerMask);
}

} // namespace holdout
