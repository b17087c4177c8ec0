#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace holdout {

class Transform;
template <typename T> class TypeBuilder;

// Keeps its object at the offset from the target that it had when it woke (a camera rig over the hero,
// a marker over a unit). The offset is applied after every Update, so it follows what the target did
// in the same frame instead of trailing it by one.
class Follow : public Behaviour {
public:
    static void Describe(TypeBuilder<Follow>& t);

    void SetTarget(Transform* target) { _target = target; }
    Transform* Target() const { return _target.Get(); }

    void Awake() override;
    void LateUpdate() override;

    // Own position minus the target's, taken at wake.
    Vec3 threshold{0.0f};

private:
    Ref<Transform> _target;
};

} // namespace holdout
