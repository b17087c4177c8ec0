#pragma once

#include "engine/content/TypeBuilderFwd.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace holdout {

class Transform;

// Stands in for an aiming pose solver: while enabled, it turns the aimed transform every late frame so
// that its forward points at the target transform (a weapon toward what its holder aims at). Poses are
// procedural, so turning the held transform is the whole of the pose.
class AimConstraint final : public Behaviour {
public:
    // Content: "aimedTransform" and "target", object ids.
    static void Describe(TypeBuilder<AimConstraint>& t);

    Transform* AimedTransform() const { return _aimed.Get(); }
    void SetAimedTransform(Transform* aimed) { _aimed = aimed; }
    Transform* Target() const { return _target.Get(); }
    void SetTarget(Transform* target) { _target = target; }

    // Turns the aimed transform now; nothing without both transforms or when they coincide.
    void Solve();

    void LateUpdate() override;

private:
    Ref<Transform> _aimed;
    Ref<Transform> _target;
};

} // namespace holdout
