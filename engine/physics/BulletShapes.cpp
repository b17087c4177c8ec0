/*
 * Turns a placed shape into the Bullet shape of the same kind and size, tells when two placements
 * could use one Bullet shape, and answers whether two child shapes may touch. Position and
 * rotation are left out of what is built. Building and comparing both find a capsule's axis
 * through the same helper, so the two agree on which capsule class a shape needs.
 */
#include "engine/physics/BulletShapes.h"

#include "engine/physics/BulletBackend.h"

#include <algorithm>

#include <btBulletCollisionCommon.h>

namespace holdout {
namespace {

// Bullet misbehaves with shapes of no size; anything smaller is taken as this.
constexpr float SmallestSize = 1e-4f;

// Which of the shape's own axes a capsule runs along, so the matching Bullet capsule can be used.
int CapsuleLocalAxis(const WorldShape& shape) {
    // The conjugate undoes the rotation, bringing the world axis back to the shape's own frame.
    // Taking absolute values makes an axis along -Y count as Y, and picking the largest component
    // absorbs rounding: (0.001, -1, 0) gives 1.
    const Vec3 local = glm::abs(glm::conjugate(shape.rotation) * shape.axis);
    return local.x >= local.y && local.x >= local.z ? 0 : (local.y >= local.z ? 1 : 2);
}

} // namespace

std::unique_ptr<btCollisionShape> MakeBulletShape(const WorldShape& shape) {
    std::unique_ptr<btCollisionShape> made;
    switch (shape.kind) {
    case ShapeKind::Box: {
        const Vec3 half = glm::max(shape.halfExtents, Vec3(SmallestSize));
        made = std::make_unique<btBoxShape>(btVector3(half.x, half.y, half.z));
        break;
    }
    case ShapeKind::Sphere:
        made = std::make_unique<btSphereShape>(std::max(shape.radius, SmallestSize));
        break;
    case ShapeKind::Capsule: {
        const float radius = std::max(shape.radius, SmallestSize);
        const float length = 2.0f * shape.halfSegment;
        // No straight part is left between the caps, so a sphere of the same radius has the same
        // surface.
        if (length < SmallestSize) {
            made = std::make_unique<btSphereShape>(radius);
            break;
        }
        switch (CapsuleLocalAxis(shape)) {
        case 0:
            made = std::make_unique<btCapsuleShapeX>(radius, length);
            break;
        case 1:
            made = std::make_unique<btCapsuleShape>(radius, length);
            break;
        default:
            made = std::make_unique<btCapsuleShapeZ>(radius, length);
            break;
        }
        break;
    }
    }
    return made;
}

bool SameBulletDimensions(const WorldShape& a, const WorldShape& b) {
    if (a.kind != b.kind) {
        return false;
    }
    switch (a.kind) {
    case ShapeKind::Box:
        return a.halfExtents == b.halfExtents;
    case ShapeKind::Sphere:
        return a.radius == b.radius;
    case ShapeKind::Capsule:
        // The axis counts as a dimension because it picks the Bullet class: equal radius and
        // length along X and along Z are still two different shapes.
        return a.radius == b.radius && a.halfSegment == b.halfSegment && CapsuleLocalAxis(a) == CapsuleLocalAxis(b);
    }
    return false;
}

bool BulletChildShapesMayCollide(const btCollisionShape* a, const btCollisionShape* b) {
    const auto* backend = static_cast<const BulletBackend*>(a->getUserPointer());
    // Slots mean something only within one backend, so untagged shapes, or shapes tagged by two
    // different backends, are let through without asking a filter.
    if (backend == nullptr || backend != b->getUserPointer()) {
        return true;
    }
    return backend->ChildPairAllowed(a->getUserIndex(), b->getUserIndex());
}

} // namespace holdout
