/*
 * Computes capsule against box contacts directly, by treating the capsule as a segment with a
 * radius and working in the box's frame. Registration gives the dispatcher one creator for each
 * order of the pair, and each creator builds an algorithm object that knows which argument is the
 * capsule. That object holds one contact manifold for its lifetime. Each pass takes up to three
 * points of the segment, finds the closest box point for each, and adds those within reach to the
 * manifold.
 */
#include "engine/physics/CapsuleBoxAlgorithm.h"

#include "engine/physics/SegmentBoxDistance.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCollisionCreateFunc.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <btBulletCollisionCommon.h>

namespace holdout {
namespace {

Vec3 ToVec3(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}

// The closest point of a box (half extents `e`, its own frame) to `q`, the outward normal there and the
// signed distance: negative inside, measured to the nearest face.
btScalar ClosestOnBox(const btVector3& q, const btVector3& e, btVector3& onBox, btVector3& normal) {
    const btVector3 clamped(std::clamp(q.x(), -e.x(), e.x()), std::clamp(q.y(), -e.y(), e.y()),
                            std::clamp(q.z(), -e.z(), e.z()));
    const btVector3 outside = q - clamped;
    const btScalar gap = outside.length();
    // The gap is the divisor for the normal, so a point inside the box or practically on its
    // surface has no usable direction here and takes the nearest-face branch below.
    if (gap > SIMD_EPSILON) {
        onBox = clamped;
        normal = outside / gap;
        return gap;
    }
    int axis = 0;
    // Inside, the face with the least room wins. With e = (1, 2, 1) and q = (0.7, 0, 0) the rooms
    // are 0.3, 2 and 1, so the normal is +X, the box point is (1, 0, 0) and the result is -0.3.
    btScalar least = e.x() - std::abs(q.x());
    for (int i = 1; i < 3; ++i) {
        const btScalar room = e[i] - std::abs(q[i]);
        if (room < least) {
            least = room;
            axis = i;
        }
    }
    normal.setValue(0, 0, 0);
    // A point exactly in the middle of the axis goes to the positive face, so the normal is never
    // zero.
    normal[axis] = q[axis] >= 0 ? 1 : -1;
    onBox = q;
    onBox[axis] = normal[axis] * e[axis];
    return -least;
}

// One live capsule and box pair. The manifold outlasts a single pass, which lets Bullet keep
// contact points from step to step.
class Algorithm final : public btActivatingCollisionAlgorithm {
public:
    Algorithm(const btCollisionAlgorithmConstructionInfo& info, const btCollisionObjectWrapper* first,
              const btCollisionObjectWrapper* second, bool swapped)
        : btActivatingCollisionAlgorithm(info, first, second), _swapped(swapped) {
        const btCollisionObjectWrapper* capsule = swapped ? second : first;
        const btCollisionObjectWrapper* box = swapped ? first : second;
        // A pair the dispatcher rejects gets no manifold, and processCollision then returns at
        // once. The manifold names the capsule first in both orders, so the box is its second body
        // and the box's outward normal is the normal on B that Bullet expects.
        if (m_dispatcher->needsCollision(capsule->getCollisionObject(), box->getCollisionObject())) {
            _manifold = m_dispatcher->getNewManifold(capsule->getCollisionObject(), box->getCollisionObject());
        }
    }
    ~Algorithm() override {
        if (_manifold) {
            m_dispatcher->releaseManifold(_manifold);
        }
    }

    void processCollision(const btCollisionObjectWrapper* first, const btCollisionObjectWrapper* second,
                          const btDispatcherInfo& /*info*/, btManifoldResult* result) override {
        if (!_manifold) {
            return;
        }
        const btCollisionObjectWrapper* capsuleWrap = _swapped ? second : first;
        const btCollisionObjectWrapper* boxWrap = _swapped ? first : second;
        const auto* capsule = static_cast<const btCapsuleShape*>(capsuleWrap->getCollisionShape());
        const auto* box = static_cast<const btBoxShape*>(boxWrap->getCollisionShape());
        const btTransform& boxPose = boxWrap->getWorldTransform();
        const btTransform& capsulePose = capsuleWrap->getWorldTransform();
        const int up = capsule->getUpAxis();
        // Bullet's half height covers only the straight part, without the caps, so centre minus
        // and plus this vector are the ends of the segment.
        const btVector3 axis = capsulePose.getBasis().getColumn(up) * capsule->getHalfHeight();
        // The segment in the box's frame.
        const btVector3 a = boxPose.invXform(capsulePose.getOrigin() - axis);
        const btVector3 d = boxPose.invXform(capsulePose.getOrigin() + axis) - a;
        // Bullet stores box extents shrunk by the collision margin; this call adds it back, giving
        // the real faces.
        const btVector3 e = box->getHalfExtentsWithMargin();
        const btScalar radius = capsule->getRadius();
        // Points still slightly apart are reported too, up to the distance at which the manifold
        // would drop them.
        const btScalar reach = _manifold->getContactBreakingThreshold();
        result->setPersistentManifold(_manifold);
        // The nearest point, and both ends so a capsule lying on a face rests on two points. A standing
        // capsule's nearest point is its lower end itself; adding the same point again right after would
        // only find it in the manifold and write it back unchanged.
        const btScalar nearest = NearestOnSegmentToBox(ToVec3(a), ToVec3(d), ToVec3(e), 1.0f).t;
        const btScalar candidates[] = {nearest, btScalar(0), btScalar(1)};
        // Entry 1 is already t = 0, so when the nearest point is that end the loop starts there
        // and visits 0 and 1 once each.
        for (int i = nearest == 0 ? 1 : 0; i < 3; ++i) {
            const btScalar t = candidates[i];
            btVector3 onBox;
            btVector3 normal;
            // Subtracting the radius turns the distance from the centre line into one from the
            // capsule's surface: 0.4 above a face with radius 0.5 gives -0.1, an overlap.
            const btScalar depth = ClosestOnBox(a + d * t, e, onBox, normal) - radius;
            if (depth < reach) {
                result->addContactPoint(boxPose.getBasis() * normal, boxPose * onBox, depth);
            }
        }
        // Older points are measured again at the current poses, and those that have drifted beyond
        // the threshold are dropped.
        result->refreshContactPoints();
    }

    btScalar calculateTimeOfImpact(btCollisionObject* /*a*/, btCollisionObject* /*b*/, const btDispatcherInfo& /*info*/,
                                   btManifoldResult* /*result*/) override {
        // A fraction of 1 means no impact before the end of the step.
        return 1;
    }

    void getAllContactManifolds(btManifoldArray& manifolds) override {
        if (_manifold) {
            manifolds.push_back(_manifold);
        }
    }

    struct Create final : btCollisionAlgorithmCreateFunc {
        btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& info,
                                                       const btCollisionObjectWrapper* first,
                                                       const btCollisionObjectWrapper* second) override {
            // The memory comes from the dispatcher, which also frees it, so the object is
            // constructed in place instead of with a plain new.
            void* memory = info.m_dispatcher1->allocateCollisionAlgorithm(sizeof(Algorithm));
            return new (memory) Algorithm(info, first, second, m_swapped);
        }
    };

private:
    btPersistentManifold* _manifold = nullptr;
    bool _swapped;
};

} // namespace

// These are defaulted here because the header only forward declares the creator type, and deleting
// through unique_ptr needs the complete type.
CapsuleBoxAlgorithm::Creators::Creators() = default;
CapsuleBoxAlgorithm::Creators::~Creators() = default;
CapsuleBoxAlgorithm::Creators::Creators(Creators&&) noexcept = default;
CapsuleBoxAlgorithm::Creators& CapsuleBoxAlgorithm::Creators::operator=(Creators&&) noexcept = default;

CapsuleBoxAlgorithm::Creators CapsuleBoxAlgorithm::Register(btCollisionDispatcher& dispatcher) {
    Creators creators;
    creators.capsuleFirst = std::make_unique<Algorithm::Create>();
    creators.boxFirst = std::make_unique<Algorithm::Create>();
    // Bullet looks creators up by the ordered pair of shape types, so box first needs its own
    // entry, marked swapped. The dispatcher keeps raw pointers; returning the creators moves only
    // the owning pointers, and the registered objects stay at their addresses.
    creators.boxFirst->m_swapped = true;
    dispatcher.registerCollisionCreateFunc(CAPSULE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, creators.capsuleFirst.get());
    dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, CAPSULE_SHAPE_PROXYTYPE, creators.boxFirst.get());
    return creators;
}

} // namespace holdout
