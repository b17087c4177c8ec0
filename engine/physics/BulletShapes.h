#pragma once

#include <memory>

#include "engine/physics/WorldShape.h"

class btCollisionShape;

namespace holdout {

// The Bullet shape of a collider: its size and kind, not its place (that is the object's transform, or
// the child transform within a body's compound). A capsule keeps the axis it has in its own frame.
std::unique_ptr<btCollisionShape> MakeBulletShape(const WorldShape& shape);

// Whether two placements share one Bullet shape, differing only in where they are.
bool SameBulletDimensions(const WorldShape& a, const WorldShape& b);

// Bullet's hook while it walks compound shapes: whether two colliders' shapes may touch (the layer
// matrix), told by the backend that made them. Reads only the shapes' own tags, so one hook serves every
// world in the process.
bool BulletChildShapesMayCollide(const btCollisionShape* a, const btCollisionShape* b);

} // namespace holdout
