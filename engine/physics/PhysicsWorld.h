#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/IEngineSystem.h"
#include "engine/core/Math.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/RaycastHit.h"

namespace holdout {

class Collider;
class RigidBody;

// The physics of the active scene, on Bullet. Stepped once per fixed tick in FramePhase::Physics (one
// Bullet step of the fixed length) and FramePhase::Contacts (the contact callbacks); find it with
// `engine.GetSystem<PhysicsWorld>()`. A scene change drops everything of the old scene.
//
// Transforms and bodies. Before each step the world reads every collider's and body's transform: one
// that code has moved since the last step is teleported there (kinematic bodies are moved only this
// way). After the step every dynamic body writes its pose to its transform.
//
// Contacts. After each step, OnTriggerEnter / OnTriggerExit / OnCollisionEnter reach the behaviours of
// both objects (see ContactTracker for the order). Any contact needs layers whose pair the matrix lets
// collide and two colliders not on the same body. A trigger contact needs a body on at least one side
// (kinematic counts); a collision needs a dynamic body on at least one side, since nothing responds
// between kinematic and static colliders. Callbacks go to behaviours that are active and enabled.
// A collider that is disabled, or whose object is deactivated, leaves the world at once: it is no
// longer hit by queries and has no further contacts. The triggers it was inside hear OnTriggerExit at
// the next contact pass, both sides, as long as the collider still exists then; a collider destroyed
// before that pass hands its exits out as it goes, to its partners, so no one is told of a collider
// that no longer exists.
//
// Queries see colliders where the last sync put them, on the layer they had then: before and after each
// physics step, or an explicit SyncTransforms(). Moving a transform (or changing a layer) between two
// ticks shows in the queries after the next tick or sync; enabling and disabling show at once.
class PhysicsWorld final : public IEngineSystem {
public:
    explicit PhysicsWorld(PhysicsSettings settings = {});
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    void Step(FramePhase phase, float deltaTime) override;
    void OnSceneLoaded(Scene& scene) override;
    void OnSceneUnloading(Scene& scene) override;

    const PhysicsSettings& Settings() const { return _settings; }
    Vec3 Gravity() const { return _settings.gravity; }
    void SetGravity(const Vec3& gravity);
    bool LayersCollide(int a, int b) const { return _settings.LayersCollide(a, b); }
    void SetLayersCollide(int a, int b, bool collide);

    // The nearest collider hit along the ray within maxDistance; `direction` need not be unit length.
    // A ray that starts inside a shape does not hit that shape.
    std::optional<RaycastHit> Raycast(const Vec3& origin, const Vec3& direction,
                                      float maxDistance = std::numeric_limits<float>::infinity(),
                                      int layerMask = AllLayers, QueryTriggers triggers = QueryTriggers::Collide);

    // The fight's area query: every collider in the world (enabled, on an active object, its layer in
    // `layerMask`, triggers included) whose shape comes within `radius` of the half-line rising straight
    // up from `point` -- a sphere of that radius at `point` swept straight up without limit. Exactly:
    // WorldShape::DistanceToUpwardRay(point) <= radius against the collider's exact box, sphere or
    // capsule; a shape lying wholly more than `radius` below `point` is not hit.
    // Order: by collider creation (instance id), oldest first, the same from call to call; with maxHits
    // >= 0 the list is cut to the first maxHits after ordering.
    std::vector<Collider*> OverlapVerticalCylinder(const Vec3& point, float radius, int maxHits = -1,
                                                   int layerMask = AllLayers);
    // The same into a caller's buffer (cleared first), for queries made every tick; returns the count.
    int OverlapVerticalCylinder(const Vec3& point, float radius, std::vector<Collider*>& results, int maxHits = -1,
                                int layerMask = AllLayers);

    // Reads every transform now, as before a step, so queries see code's moves at once.
    void SyncTransforms();

    int ColliderCount() const { return _physics->ColliderCount(); }
    int BodyCount() const { return _physics->BodyCount(); }
    // Pairs of colliders in contact after the last step.
    size_t ContactPairCount() const { return _contacts.ActivePairCount(); }

private:
    friend class Collider;
    friend class RigidBody;

    // Called by the components.
    void Register(Collider& collider);
    void Unregister(Collider& collider);
    void OnColliderDestroyed(Collider& collider);
    void OnColliderShapeChanged(Collider& collider);
    void OnColliderTriggerChanged(Collider& collider);
    RigidBody* AttachedBody(const Collider& collider) const;
    void Register(RigidBody& body);
    void Unregister(RigidBody& body);
    void OnBodyParametersChanged(RigidBody& body);
    PhysicsScene& Physics() { return *_physics; }

    bool Owns(const Collider& collider) const;
    bool Owns(const RigidBody& body) const;
    void Release(int slot, bool deliverExitsNow);
    void GatherContacts();
    ContactEvent MakeEvent(int a, int b, ContactKind kind, const ContactTracker::Touch* touch) const;
    void Reset();

    PhysicsSettings _settings;
    Scene* _scene = nullptr;
    std::unique_ptr<PhysicsScene> _physics;
    ContactTracker _contacts;
    std::vector<ContactTracker::Touch> _touches;
};

} // namespace holdout
