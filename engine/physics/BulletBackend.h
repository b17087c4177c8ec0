#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/WorldShape.h"

namespace holdout {

// How a collider that is not part of a body's compound shape stands in Bullet.
enum class ProxyKind {
    Static,        // ground, walls: never moves on its own
    StaticTrigger, // a trigger with no body
    BodyTrigger,   // a trigger carried by a body: moved to follow it, reports overlaps, pushes nothing
};

struct BodyParameters {
    float mass = 1.0f;
    bool kinematic = false;
    Vec3 gravity{0.0f}; // the body's own; zero when it ignores gravity
    Vec3 linearFactor{1.0f};
    Vec3 angularFactor{1.0f};
};

// A solid collider of a body, with its shape in the body's frame.
struct BodyChild {
    int slot = -1;
    WorldShape shape;
};

// One contact point between two colliders (slots), as Bullet's narrow phase left it.
struct RawContact {
    int a = -1;
    int b = -1;
    float distance = 0.0f; // negative when the shapes overlap
    Vec3 point{0.0f};      // on b
    Vec3 normalOnB{0.0f};  // points from b toward a
};

struct RawRayHit {
    int slot = -1;
    float fraction = 1.0f;
    Vec3 normal{0.0f};
};

// Everything that touches Bullet, so no header outside this folder's .cpp files needs its headers.
// Colliders are addressed by the world's collider slots, bodies by its body slots. A body is one
// btRigidBody whose compound shape holds its solid colliders; its triggers are separate objects that
// follow it, because Bullet decides contact response per object, not per child shape.
class BulletBackend {
public:
    // Called for every pair of colliders that could touch; false keeps them apart (the layer matrix).
    using PairFilter = std::function<bool(int colliderA, int colliderB)>;

    BulletBackend(const Vec3& gravity, int solverIterations, PairFilter filter);
    ~BulletBackend();
    BulletBackend(const BulletBackend&) = delete;
    BulletBackend& operator=(const BulletBackend&) = delete;

    void SetGravity(const Vec3& gravity);

    // `owner` is the body slot for a BodyTrigger, else -1.
    void AddProxy(int slot, ProxyKind kind, int owner, const WorldShape& shape);
    void MoveProxy(int slot, const WorldShape& shape);
    void RemoveProxy(int slot);

    void AddBody(int body, const BodyParameters& parameters, const Vec3& position, const Quat& rotation,
                 const Vec3& velocity, const Vec3& angularVelocity);
    void RemoveBody(int body);
    void SetBodyChildren(int body, const std::vector<BodyChild>& children);
    void SetBodyParameters(int body, const BodyParameters& parameters);
    void TeleportBody(int body, const Vec3& position, const Quat& rotation);
    void GetBodyPose(int body, Vec3& position, Quat& rotation) const;
    // A body at rest for a while sleeps until something touches, moves or pushes it.
    bool IsAwake(int body) const;
    Vec3 LinearVelocity(int body) const;
    void SetLinearVelocity(int body, const Vec3& velocity);
    Vec3 AngularVelocity(int body) const;
    void SetAngularVelocity(int body, const Vec3& velocity);
    void ApplyForce(int body, const Vec3& force);
    void ApplyTorque(int body, const Vec3& torque);
    void ApplyTorqueImpulse(int body, const Vec3& impulse);

    // Take an object out and put it back so its pairs are filtered afresh (a layer or the matrix changed).
    void RefilterProxy(int slot);
    void RefilterBody(int body);
    void RefilterAll();

    // One Bullet step of `seconds`, no sub-steps.
    void Step(float seconds);
    void CollectContacts(std::vector<RawContact>& out);
    // The nearest hit on the segment whose collider `accept` takes.
    std::optional<RawRayHit> Raycast(const Vec3& from, const Vec3& to, const std::function<bool(int)>& accept);

    // Whether two colliders' shapes may produce contacts; Bullet asks while it walks compound shapes.
    bool ChildPairAllowed(int colliderA, int colliderB) const { return _filter(colliderA, colliderB); }

private:
    struct State;
    PairFilter _filter; // before _state, which keeps a reference to it
    std::unique_ptr<State> _state;
};

} // namespace holdout
