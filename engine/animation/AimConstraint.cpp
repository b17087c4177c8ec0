#include "engine/animation/AimConstraint.h"
#include "engine/content/TypeBuilder.h"

#include "engine/core/Transform.h"

namespace holdout {

void AimConstraint::Describe(TypeBuilder<AimConstraint>& t) {
    t.Field("aimedTransform", &AimConstraint::_aimed);
    t.Field("target", &AimConstraint::_target);
}

void AimConstraint::Solve() {
    Transform* aimed = _aimed.Get();
    const Transform* target = _target.Get();
    if (aimed == nullptr || target == nullptr) {
        return;
    }
    const Vec3 to = target->Position() - aimed->Position();
    // A target on the aimed point has no direction; keep the last pose.
    if (glm::dot(to, to) < 1e-8f) {
        return;
    }
    aimed->LookAt(target->Position());
}

void AimConstraint::LateUpdate() {
    Solve();
}

} // namespace holdout
