#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Bounds.h"
#include "engine/core/Math.h"
#include "engine/physics/BulletBackend.h"
#include "engine/physics/ColliderGrid.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/WorldShape.h"

namespace holdout {

class Collider;
class RigidBody;
enum class ForceMode;

// The physics world's mirror of one scene: a record per collider and per body in the world (by slot),
// their Bullet objects, and the area query's grid, kept in step with the transforms. PhysicsWorld owns
// one and adds the engine's side: phases, scene changes and contact events.
class PhysicsScene {
public:
    struct ColliderRecord {
        Collider* collider = nullptr; // null: a free slot
        std::uint64_t key = 0;        // instance id: the stable order of queries and contacts
        int body = -1;                // the body slot it moves with, -1 when static
        bool trigger = false;
        bool inBackend = false; // a Bullet proxy or a child of its body's compound
        int layer = 0;          // as of the last sync
        WorldShape local;       // attached: in the body's frame
        Vec3 seenPosition{0.0f};
        Quat seenRotation{1.0f, 0.0f, 0.0f, 0.0f};
        Vec3 seenScale{1.0f};
    };
    struct BodyRecord {
        RigidBody* body = nullptr;
        std::vector<int> colliders; // attached slots, in attachment order
        Vec3 seenPosition{0.0f};
        Quat seenRotation{1.0f, 0.0f, 0.0f, 0.0f};
        Vec3 seenScale{1.0f};
        Vec3 velocityBeforeStep{0.0f};
        Vec3 pendingAngularAcceleration{0.0f};
    };

    explicit PhysicsScene(const PhysicsSettings& settings);
    ~PhysicsScene();
    PhysicsScene(const PhysicsScene&) = delete;
    PhysicsScene& operator=(const PhysicsScene&) = delete;

    // Where the area query sees a collider, packed by slot so a query reads little memory.
    struct Placement {
        Vec3 lo{0.0f};
        Vec3 hi{0.0f};
        int layer = 0;
        std::uint64_t key = 0;
        WorldShape shape;
    };

    const ColliderRecord& ColliderAt(int slot) const { return _colliders[static_cast<size_t>(slot)]; }
    const Placement& PlacementOf(int slot) const { return _placed[static_cast<size_t>(slot)]; }
    const BodyRecord& BodyAt(int slot) const { return _bodies[static_cast<size_t>(slot)]; }
    int ColliderCount() const { return _colliderCount; }
    int BodyCount() const { return _bodyCount; }
    // Slot of the nearest body in the world on the collider's object or above it; -1 for none.
    int OwnerBodyOf(const Collider& collider) const;

    // Returns the new slot; the caller stores it in the component.
    int AddCollider(Collider& collider, int owner);
    void RemoveCollider(int slot);
    // Same slot, new shape (its size or centre changed).
    void ReshapeCollider(int slot);
    // Moves a collider to another owner (a body, or -1 for static) without leaving the world.
    void Reattach(int slot, int owner);

    int AddBody(RigidBody& body);
    // The body leaves; its colliders become static or move to a body above. Returns the colliders that
    // should leave too because they are no longer active (their own leaving is the caller's).
    std::vector<int> RemoveBody(int slot);
    void UpdateBodyParameters(int slot);

    Vec3 Velocity(int body) const;
    void SetVelocity(int body, const Vec3& velocity);
    Vec3 AngularVelocity(int body) const;
    void SetAngularVelocity(int body, const Vec3& velocity);
    void AddForce(int body, const Vec3& force, ForceMode mode);
    void AddTorque(int body, const Vec3& torque, ForceMode mode);

    void SetGravity(const Vec3& gravity);
    void RefilterAll();

    // Reads every transform: code's moves teleport bodies and move static colliders.
    void PollTransforms();
    void Step(float deltaTime);
    // Touching pairs after the last step, sorted by slots, each with its deepest point.
    void CollectTouches(std::vector<ContactTracker::Touch>& out);
    bool PairMayCollide(int a, int b) const;

    std::optional<RaycastHit> Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, int layerMask,
                                      QueryTriggers triggers);
    int OverlapVerticalCylinder(const Vec3& point, float radius, std::vector<Collider*>& results, int maxHits,
                                int layerMask);

private:
    bool IsDynamic(int body) const;
    void Attach(int slot, int body);
    void Detach(int slot);
    void Place(int slot, const WorldShape& shape);
    void RebuildBodyShape(int body);
    void RefreshAttached(int body);
    BodyParameters ParametersOf(const RigidBody& body) const;
    void PollBody(int body);
    void PollStatic(int slot);
    void BeforeStep(float deltaTime);
    void AfterStep();

    const PhysicsSettings* _settings;
    std::unique_ptr<BulletBackend> _backend;
    ColliderGrid _grid;
    std::vector<ColliderRecord> _colliders;
    std::vector<Placement> _placed; // by collider slot
    std::vector<BodyRecord> _bodies;
    std::vector<int> _freeColliders;
    std::vector<int> _freeBodies;
    int _colliderCount = 0;
    int _bodyCount = 0;
    // Reused every step and every query.
    std::vector<RawContact> _raw;
    std::vector<std::pair<std::uint64_t, int>> _hits; // (key, slot)
};

} // namespace holdout
