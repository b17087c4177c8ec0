#pragma once

#include "engine/core/Bounds.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace holdout {

template <typename T> class TypeBuilder;

// The box an object occupies, for on-screen tests: a box in the object's own space (centre and size,
// set in the editor to match its collider or mesh), turned into a world box through the transform.
class BoundsProvider : public Component {
public:
    static void Describe(TypeBuilder<BoundsProvider>& t);

    Vec3 Center() const { return _center; }
    void SetCenter(const Vec3& center) { _center = center; }
    Vec3 Size() const { return _size; }
    void SetSize(const Vec3& size) { _size = size; }

    // The smallest world-axis box around the transformed local box.
    virtual Bounds WorldBounds() const;

private:
    Vec3 _center{0.0f};
    Vec3 _size{1.0f};
};

} // namespace holdout
