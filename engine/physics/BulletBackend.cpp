#include "engine/physics/BulletBackend.h"

#include "engine/physics/BulletShapes.h"
#include "engine/physics/BulletWorld.h"
#include "engine/physics/CapsuleBoxAlgorithm.h"
#include "engine/physics/StaleBoxes.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <btBulletDynamicsCommon.h>

namespace holdout {
namespace {

// Tags kept in btCollisionObject::getUserIndex2 to tell what an object stands for.
constexpr int ProxyTag = 0;
constexpr int BodyTag = 1;

btVector3 ToBt(const Vec3& v) {
    return {v.x, v.y, v.z};
}
Vec3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
btQuaternion ToBt(const Quat& q) {
    return {q.x, q.y, q.z, q.w};
}
Quat FromBt(const btQuaternion& q) {
    return glm::normalize(Quat(q.w(), q.x(), q.y(), q.z()));
}
btTransform ToBt(const Vec3& position, const Quat& rotation) {
    return btTransform(ToBt(rotation), ToBt(position));
}

} // namespace

struct BulletBackend::State {
    struct Proxy {
        std::unique_ptr<btCollisionShape> shape;
        std::unique_ptr<btCollisionObject> object;
        ProxyKind kind = ProxyKind::Static;
        int owner = -1;
        WorldShape placed;
    };
    // A body with one solid collider carries its shape directly, the body's frame sitting on the
    // collider (`offset` from the object's frame), which spares Bullet a compound for the common case.
    // Two or more go into a compound in the object's own frame.
    struct Body {
        std::unique_ptr<btRigidBody> body;
        std::unique_ptr<btCompoundShape> compound;
        std::vector<std::unique_ptr<btCollisionShape>> childShapes;
        std::vector<int> childSlots; // compound child index (or the lone collider) -> collider slot
        std::vector<int> triggers;   // its BodyTrigger proxies
        btTransform offset = btTransform::getIdentity();
        btTransform offsetInverse = btTransform::getIdentity(); // kept: every pose read needs it
        btEmptyShape empty;
        BodyParameters parameters;
    };

    // Two static colliders never touch, nor two parts of one body, nor two solid colliders neither of
    // which a dynamic body carries (kinematic against kinematic or static: nothing would respond), nor a
    // body with no solid collider. Layers are checked here when both sides are single colliders; a
    // compound's children are filtered one by one as Bullet walks them (BulletChildShapesMayCollide).
    struct OverlapFilter final : btOverlapFilterCallback {
        State* state = nullptr;
        // Bullet asks this for every box overlap each time a moving box is re-inserted, most of them walkers
        // meeting walkers, so each side is read once.
        bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
            const Side a = state->SideOf(*static_cast<const btCollisionObject*>(p0->m_clientObject));
            const Side b = state->SideOf(*static_cast<const btCollisionObject*>(p1->m_clientObject));
            if ((a.owner < 0 && b.owner < 0) || a.owner == b.owner || a.hollow || b.hollow) {
                return false;
            }
            if (!a.trigger && !b.trigger && !a.dynamic && !b.dynamic) {
                return false;
            }
            return a.slot < 0 || b.slot < 0 || state->filter(a.slot, b.slot);
        }
    };

    // Wakes the sleeping bodies whose boxes meet the given one: a support taken away or moved under them.
    struct Waker final : btBroadphaseAabbCallback {
        State* state = nullptr;
        bool process(const btBroadphaseProxy* proxy) override {
            const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            if (object->getUserIndex2() == BodyTag) {
                state->Wake(state->BodyAt(object->getUserIndex()));
            }
            return true;
        }
    };

    explicit State(const PairFilter& pairFilter)
        : dispatcher(&configuration), capsuleBox(CapsuleBoxAlgorithm::Register(dispatcher)),
          world(&dispatcher, &broadphase, &solver, &configuration), filter(pairFilter) {
        overlapFilter.state = this;
        world.getPairCache()->setOverlapFilterCallback(&overlapFilter);
        // Statics are re-boxed by hand when they move; scanning hundreds of them each step buys nothing.
        world.setForceUpdateAllAabbs(false);
    }

    ~State() {
        for (auto& body : bodies) {
            if (body) {
                world.removeRigidBody(body->body.get());
            }
        }
        for (auto& proxy : proxies) {
            if (proxy) {
                world.removeCollisionObject(proxy->object.get());
            }
        }
    }

    // What the overlap filter needs of one object: the body it belongs to (-1 for none), the collider
    // when it stands for exactly one (-1 for a compound), and its kind.
    struct Side {
        int owner = -1;
        int slot = -1;
        bool hollow = false;
        bool trigger = false;
        bool dynamic = false;
    };
    Side SideOf(const btCollisionObject& object) const {
        Side side;
        const int index = object.getUserIndex();
        if (object.getUserIndex2() == BodyTag) {
            const Body& body = *bodies[static_cast<size_t>(index)];
            side.owner = index;
            side.hollow = body.childSlots.empty();
            side.dynamic = !body.parameters.kinematic;
            side.slot = !body.compound && body.childSlots.size() == 1 ? body.childSlots[0] : -1;
        } else {
            const Proxy* proxy = proxies[static_cast<size_t>(index)].get();
            side.owner = proxy ? proxy->owner : -1;
            side.trigger = proxy && proxy->kind != ProxyKind::Static;
            side.slot = index;
        }
        return side;
    }

    Proxy& ProxyAt(int slot) { return *proxies.at(static_cast<size_t>(slot)); }
    Body& BodyAt(int body) { return *bodies.at(static_cast<size_t>(body)); }
    const Body& BodyAt(int body) const { return *bodies.at(static_cast<size_t>(body)); }

    // The collider a contact point or ray hit belongs to: a proxy is one collider, a body's compound
    // names its child by index, a body with one collider is that one. -1 when it cannot be told.
    int SlotOf(const btCollisionObject& object, int childIndex) const {
        if (object.getUserIndex2() == ProxyTag) {
            return object.getUserIndex();
        }
        const Body& body = BodyAt(object.getUserIndex());
        if (!body.compound) {
            return body.childSlots.size() == 1 ? body.childSlots[0] : -1;
        }
        if (childIndex < 0 || childIndex >= static_cast<int>(body.childSlots.size())) {
            return -1;
        }
        return body.childSlots[static_cast<size_t>(childIndex)];
    }

    void WakeAround(const btCollisionObject& object) {
        btVector3 lo;
        btVector3 hi;
        object.getCollisionShape()->getAabb(object.getWorldTransform(), lo, hi);
        const btVector3 slack(0.05f, 0.05f, 0.05f);
        Waker waker;
        waker.state = this;
        broadphase.aabbTest(lo - slack, hi + slack, waker);
    }

    // A sleeping body's triggers sleep with it, so a pile of resting drops costs nothing per step; they
    // wake with it. (A trigger still meets anything awake that reaches it.)
    void SetTriggersAwake(const Body& body, bool awake) {
        const int state = awake ? DISABLE_DEACTIVATION : ISLAND_SLEEPING;
        for (int slot : body.triggers) {
            btCollisionObject& object = *proxies[static_cast<size_t>(slot)]->object;
            if (object.getActivationState() != state) {
                object.forceActivationState(state);
            }
        }
    }
    void Wake(Body& body) {
        if (!body.parameters.kinematic) {
            body.body->activate(true);
        }
        SetTriggersAwake(body, true);
    }
    // Code's changes to a body's motion wake it.
    template <typename Change> void Nudge(int body, Change&& change) {
        Body& b = BodyAt(body);
        change(*b.body);
        Wake(b);
    }

    void AddBodyToWorld(Body& body) {
        world.addRigidBody(body.body.get(), 1, -1);
        body.body->setGravity(ToBt(body.parameters.gravity));
        body.body->forceActivationState(body.parameters.kinematic ? DISABLE_DEACTIVATION : ACTIVE_TAG);
        Wake(body);
    }

    // Mass, inertia, flags and factors from the parameters; the body must be out of the world.
    void ApplyParameters(Body& body) {
        btRigidBody& rb = *body.body;
        const BodyParameters& p = body.parameters;
        btCollisionShape* shape = rb.getCollisionShape();
        const bool solid = !body.childSlots.empty();
        if (p.kinematic) {
            rb.setMassProps(0.0f, btVector3(0.0f, 0.0f, 0.0f));
        } else {
            const float mass = std::max(p.mass, 1e-6f);
            btVector3 inertia(0.1f * mass, 0.1f * mass, 0.1f * mass); // only triggers: a small ball's
            if (solid) {
                shape->calculateLocalInertia(mass, inertia);
            }
            rb.setMassProps(mass, inertia);
        }
        // setMassProps marks a massless body static; a kinematic one must not be, or Bullet skips it.
        int flags =
            rb.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
        if (p.kinematic) {
            flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        }
        rb.setCollisionFlags(flags);
        rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        rb.setGravity(ToBt(p.gravity));
        rb.setLinearFactor(ToBt(p.linearFactor));
        rb.setAngularFactor(ToBt(p.angularFactor));
        rb.updateInertiaTensor();
        // Bodies rest after a while below these speeds; Bullet's own defaults would freeze a slow slide.
        rb.setSleepingThresholds(0.05f, 0.05f);
        // Fast small bodies (thrown bombs, drops) must not pass through the ground between two steps.
        float smallest = 0.5f;
        if (solid) {
            btVector3 lo;
            btVector3 hi;
            shape->getAabb(btTransform::getIdentity(), lo, hi);
            const btVector3 size = hi - lo;
            smallest = std::max(0.01f, 0.5f * std::min({size.x(), size.y(), size.z()}));
        }
        rb.setCcdMotionThreshold(p.kinematic ? 0.0f : smallest);
        rb.setCcdSweptSphereRadius(0.8f * smallest);
    }

    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher;
    CapsuleBoxAlgorithm::Creators capsuleBox; // after the dispatcher, so it goes first
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    BulletWorld world;
    OverlapFilter overlapFilter;
    const PairFilter& filter;
    std::vector<std::unique_ptr<Proxy>> proxies; // by collider slot
    std::vector<std::unique_ptr<Body>> bodies;   // by body slot
    StaleBoxes stale;
};

BulletBackend::BulletBackend(const Vec3& gravity, int solverIterations, PairFilter filter)
    : _filter(std::move(filter)) {
    _state = std::make_unique<State>(_filter);
    _state->world.setGravity(ToBt(gravity));
    _state->world.getSolverInfo().m_numIterations = std::max(1, solverIterations);
    // Bullet asks these while it walks compound shapes; they read only the shapes' own tags, so one
    // setting serves every world in the process.
    gCompoundChildShapePairCallback = &BulletChildShapesMayCollide;
    gCompoundCompoundChildShapePairCallback = &BulletChildShapesMayCollide;
}

BulletBackend::~BulletBackend() = default;

void BulletBackend::SetGravity(const Vec3& gravity) {
    _state->world.setGravity(ToBt(gravity));
}

void BulletBackend::AddProxy(int slot, ProxyKind kind, int owner, const WorldShape& shape) {
    auto& proxies = _state->proxies;
    if (static_cast<size_t>(slot) >= proxies.size()) {
        proxies.resize(static_cast<size_t>(slot) + 1);
    }
    auto proxy = std::make_unique<State::Proxy>();
    proxy->kind = kind;
    proxy->owner = kind == ProxyKind::BodyTrigger ? owner : -1;
    if (kind == ProxyKind::BodyTrigger) {
        _state->BodyAt(owner).triggers.push_back(slot);
    }
    proxy->placed = shape;
    proxy->shape = MakeBulletShape(shape);
    proxy->shape->setUserPointer(this);
    proxy->shape->setUserIndex(slot);
    proxy->object = std::make_unique<btCollisionObject>();
    btCollisionObject& object = *proxy->object;
    object.setCollisionShape(proxy->shape.get());
    object.setWorldTransform(ToBt(shape.center, shape.rotation));
    object.setUserIndex(slot);
    object.setUserIndex2(ProxyTag);
    int flags =
        kind == ProxyKind::BodyTrigger ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (kind != ProxyKind::Static) {
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    }
    object.setCollisionFlags(flags);
    // A static solid never wakes anything by itself (it is woken around by hand when it moves); a trigger
    // stays awake so bodies resting in place still meet one that code moves onto them.
    object.forceActivationState(kind == ProxyKind::Static ? ISLAND_SLEEPING : DISABLE_DEACTIVATION);
    proxies[static_cast<size_t>(slot)] = std::move(proxy);
    if (kind == ProxyKind::BodyTrigger) {
        _state->SetTriggersAwake(_state->BodyAt(owner), _state->BodyAt(owner).body->isActive());
    }
    _state->world.addCollisionObject(&object, 1, -1);
    if (kind == ProxyKind::Static) {
        _state->WakeAround(object);
    }
}

void BulletBackend::MoveProxy(int slot, const WorldShape& shape) {
    State::Proxy& proxy = _state->ProxyAt(slot);
    const bool solid = proxy.kind == ProxyKind::Static;
    if (solid) {
        _state->WakeAround(*proxy.object);
    }
    if (!SameBulletDimensions(proxy.placed, shape)) {
        // A new size needs a new shape; the object goes out and back so its pairs start afresh.
        _state->world.removeCollisionObject(proxy.object.get());
        auto made = MakeBulletShape(shape);
        made->setUserPointer(this);
        made->setUserIndex(slot);
        proxy.object->setCollisionShape(made.get());
        proxy.shape = std::move(made);
        proxy.object->setWorldTransform(ToBt(shape.center, shape.rotation));
        _state->world.addCollisionObject(proxy.object.get(), 1, -1);
    } else {
        proxy.object->setWorldTransform(ToBt(shape.center, shape.rotation));
        _state->stale.Add(*proxy.object);
    }
    proxy.placed = shape;
    if (solid) {
        _state->WakeAround(*proxy.object);
    }
}

void BulletBackend::RemoveProxy(int slot) {
    auto& owned = _state->proxies.at(static_cast<size_t>(slot));
    if (owned) {
        if (owned->kind == ProxyKind::Static) {
            _state->WakeAround(*owned->object);
        }
        if (owned->kind == ProxyKind::BodyTrigger) {
            auto& list = _state->BodyAt(owned->owner).triggers;
            list.erase(std::remove(list.begin(), list.end(), slot), list.end());
        }
        _state->stale.Remove(*owned->object);
        _state->world.removeCollisionObject(owned->object.get());
        owned.reset();
    }
}

void BulletBackend::AddBody(int body, const BodyParameters& parameters, const Vec3& position, const Quat& rotation,
                            const Vec3& velocity, const Vec3& angularVelocity) {
    auto& bodies = _state->bodies;
    if (static_cast<size_t>(body) >= bodies.size()) {
        bodies.resize(static_cast<size_t>(body) + 1);
    }
    auto made = std::make_unique<State::Body>();
    made->parameters = parameters;
    made->empty.setUserPointer(nullptr);
    btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, &made->empty);
    made->body = std::make_unique<btRigidBody>(info);
    btRigidBody& rb = *made->body;
    rb.setUserIndex(body);
    rb.setUserIndex2(BodyTag);
    rb.setWorldTransform(ToBt(position, rotation));
    rb.setInterpolationWorldTransform(rb.getWorldTransform());
    // Drag is applied by the world itself, in the form content is tuned for.
    rb.setDamping(0.0f, 0.0f);
    _state->ApplyParameters(*made);
    if (!parameters.kinematic) {
        rb.setLinearVelocity(ToBt(velocity));
        rb.setAngularVelocity(ToBt(angularVelocity));
    }
    bodies[static_cast<size_t>(body)] = std::move(made);
    _state->AddBodyToWorld(*bodies[static_cast<size_t>(body)]);
}

void BulletBackend::RemoveBody(int body) {
    auto& owned = _state->bodies.at(static_cast<size_t>(body));
    if (owned) {
        _state->WakeAround(*owned->body);
        _state->stale.Remove(*owned->body);
        _state->world.removeRigidBody(owned->body.get());
        owned.reset();
    }
}

void BulletBackend::SetBodyChildren(int body, const std::vector<BodyChild>& children) {
    State::Body& b = _state->BodyAt(body);
    if (!b.childSlots.empty()) {
        _state->WakeAround(*b.body);
    }
    _state->world.removeRigidBody(b.body.get());
    // Where the object stands, whatever frame the body had.
    const btTransform inverse = b.offsetInverse;
    const btTransform pose = b.body->getWorldTransform() * inverse;
    const btTransform before = b.body->getInterpolationWorldTransform() * inverse;
    std::unique_ptr<btCompoundShape> compound;
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<int> slots;
    btTransform offset = btTransform::getIdentity();
    if (children.size() > 1) {
        compound = std::make_unique<btCompoundShape>(true, static_cast<int>(children.size()));
    }
    for (const BodyChild& child : children) {
        auto shape = MakeBulletShape(child.shape);
        shape->setUserPointer(this);
        shape->setUserIndex(child.slot);
        if (compound) {
            compound->addChildShape(ToBt(child.shape.center, child.shape.rotation), shape.get());
        } else {
            offset = ToBt(child.shape.center, child.shape.rotation);
        }
        shapes.push_back(std::move(shape));
        slots.push_back(child.slot);
    }
    btCollisionShape* used = &b.empty;
    if (compound) {
        used = compound.get();
    } else if (!shapes.empty()) {
        used = shapes.front().get();
    }
    b.body->setCollisionShape(used);
    b.body->setWorldTransform(pose * offset);
    b.body->setInterpolationWorldTransform(before * offset);
    // The old shapes go only now that nothing points at them.
    b.compound = std::move(compound);
    b.childShapes = std::move(shapes);
    b.childSlots = std::move(slots);
    b.offset = offset;
    b.offsetInverse = offset.inverse();
    _state->ApplyParameters(b);
    _state->AddBodyToWorld(b);
}

void BulletBackend::SetBodyParameters(int body, const BodyParameters& parameters) {
    State::Body& b = _state->BodyAt(body);
    const bool stateChange = b.parameters.kinematic != parameters.kinematic;
    _state->world.removeRigidBody(b.body.get());
    b.parameters = parameters;
    _state->ApplyParameters(b);
    if (stateChange) {
        // Either way the body starts from rest: a kinematic one has no velocity of its own, and a body let
        // go must not carry a stale one.
        b.body->setLinearVelocity(btVector3(0.0f, 0.0f, 0.0f));
        b.body->setAngularVelocity(btVector3(0.0f, 0.0f, 0.0f));
        b.body->setInterpolationWorldTransform(b.body->getWorldTransform());
    }
    _state->AddBodyToWorld(b);
}

void BulletBackend::TeleportBody(int body, const Vec3& position, const Quat& rotation) {
    State::Body& b = _state->BodyAt(body);
    btRigidBody& rb = *b.body;
    const btTransform pose = ToBt(position, rotation) * b.offset;
    rb.setWorldTransform(pose);
    // The same pose as the step's starting point, so Bullet reads no speed into a jump.
    rb.setInterpolationWorldTransform(pose);
    _state->stale.Add(rb);
    _state->Wake(b);
}

void BulletBackend::GetBodyPose(int body, Vec3& position, Quat& rotation) const {
    const State::Body& b = _state->BodyAt(body);
    const btTransform pose = b.body->getWorldTransform() * b.offsetInverse;
    position = FromBt(pose.getOrigin());
    rotation = FromBt(pose.getRotation());
}

bool BulletBackend::IsAwake(int body) const {
    return _state->BodyAt(body).body->isActive();
}

Vec3 BulletBackend::LinearVelocity(int body) const {
    return FromBt(_state->BodyAt(body).body->getLinearVelocity());
}
void BulletBackend::SetLinearVelocity(int body, const Vec3& velocity) {
    _state->Nudge(body, [&](btRigidBody& rb) { rb.setLinearVelocity(ToBt(velocity)); });
}
Vec3 BulletBackend::AngularVelocity(int body) const {
    return FromBt(_state->BodyAt(body).body->getAngularVelocity());
}
void BulletBackend::SetAngularVelocity(int body, const Vec3& velocity) {
    _state->Nudge(body, [&](btRigidBody& rb) { rb.setAngularVelocity(ToBt(velocity)); });
}
void BulletBackend::ApplyForce(int body, const Vec3& force) {
    _state->Nudge(body, [&](btRigidBody& rb) { rb.applyCentralForce(ToBt(force)); });
}
void BulletBackend::ApplyTorque(int body, const Vec3& torque) {
    _state->Nudge(body, [&](btRigidBody& rb) { rb.applyTorque(ToBt(torque)); });
}
void BulletBackend::ApplyTorqueImpulse(int body, const Vec3& impulse) {
    _state->Nudge(body, [&](btRigidBody& rb) { rb.applyTorqueImpulse(ToBt(impulse)); });
}

void BulletBackend::RefilterProxy(int slot) {
    btCollisionObject* object = _state->ProxyAt(slot).object.get();
    _state->WakeAround(*object);
    _state->world.removeCollisionObject(object);
    _state->world.addCollisionObject(object, 1, -1);
}

void BulletBackend::RefilterBody(int body) {
    State::Body& b = _state->BodyAt(body);
    _state->world.removeRigidBody(b.body.get());
    _state->AddBodyToWorld(b);
}

void BulletBackend::RefilterAll() {
    for (size_t i = 0; i < _state->proxies.size(); ++i) {
        if (_state->proxies[i]) {
            RefilterProxy(static_cast<int>(i));
        }
    }
    for (size_t i = 0; i < _state->bodies.size(); ++i) {
        if (_state->bodies[i]) {
            RefilterBody(static_cast<int>(i));
        }
    }
}

void BulletBackend::Step(float seconds) {
    _state->stale.Refresh(_state->world, false);
    // Bullet's gyroscopic term is a Newton step on the spin that yields exactly nothing for a body that does
    // not spin, yet costs a matrix solve per body per step; walkers with frozen rotation never spin.
    for (const auto& body : _state->bodies) {
        if (body && !body->parameters.kinematic) {
            btRigidBody& rb = *body->body;
            const int flags = rb.getFlags() & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY;
            rb.setFlags(rb.getAngularVelocity().isZero() ? flags : flags | BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
        }
    }
    // No sub-steps: the engine already calls this once per fixed tick of the same length.
    _state->world.stepSimulation(seconds, 0);
    for (const auto& body : _state->bodies) {
        if (body && !body->triggers.empty()) {
            _state->SetTriggersAwake(*body, body->body->isActive());
        }
    }
}

void BulletBackend::CollectContacts(std::vector<RawContact>& out) {
    btDispatcher& dispatcher = _state->dispatcher;
    const int manifolds = dispatcher.getNumManifolds();
    for (int m = 0; m < manifolds; ++m) {
        const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
        const int points = manifold->getNumContacts();
        if (points == 0) {
            continue;
        }
        const btCollisionObject& a = *manifold->getBody0();
        const btCollisionObject& b = *manifold->getBody1();
        for (int p = 0; p < points; ++p) {
            const btManifoldPoint& point = manifold->getContactPoint(p);
            const int slotA = _state->SlotOf(a, point.m_index0);
            const int slotB = _state->SlotOf(b, point.m_index1);
            if (slotA < 0 || slotB < 0) {
                continue;
            }
            out.push_back({slotA, slotB, point.getDistance(), FromBt(point.getPositionWorldOnB()),
                           FromBt(point.m_normalWorldOnB)});
        }
    }
}

std::optional<RawRayHit> BulletBackend::Raycast(const Vec3& from, const Vec3& to,
                                                const std::function<bool(int)>& accept) {
    struct Callback final : btCollisionWorld::RayResultCallback {
        const State* state = nullptr;
        const std::function<bool(int)>* accept = nullptr;
        RawRayHit hit;

        bool needsCollision(btBroadphaseProxy* proxy) const override {
            const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            // A body's children are judged one by one as they are hit.
            return object->getUserIndex2() == BodyTag || (*accept)(object->getUserIndex());
        }
        btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
            const btCollisionObject& object = *result.m_collisionObject;
            const int child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
            const int slot = state->SlotOf(object, child);
            if (slot < 0 || result.m_hitFraction >= m_closestHitFraction || !(*accept)(slot)) {
                return m_closestHitFraction;
            }
            m_closestHitFraction = result.m_hitFraction;
            m_collisionObject = &object;
            const btVector3 normal = normalInWorldSpace
                                         ? result.m_hitNormalLocal
                                         : object.getWorldTransform().getBasis() * result.m_hitNormalLocal;
            hit = {slot, result.m_hitFraction, FromBt(normal.normalized())};
            return result.m_hitFraction;
        }
    };
    _state->stale.Refresh(_state->world, true);
    Callback callback;
    callback.state = _state.get();
    callback.accept = &accept;
    _state->world.rayTest(ToBt(from), ToBt(to), callback);
    if (!callback.hasHit()) {
        return std::nullopt;
    }
    return callback.hit;
}

} // namespace holdout
