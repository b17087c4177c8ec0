/*
 * Captures an offset at wake and reapplies it to the target's position in each late update.
 */
#include "framework/utils/Follow.h"

#include "engine/content/TypeBuilder.h"
#include "engine/core/Transform.h"

namespace holdout {

void Follow::Describe(TypeBuilder<Follow>& t) {
    t.Field("_target", &Follow::_target);
    t.Field("threshold", &Follow::threshold);
}

void Follow::Awake() {
    if (Transform* target = _target.Get()) {
        // Replaces any loaded threshold; without a target at wake, the loaded value stays in use.
        threshold = GetTransform().Position() - target->Position();
    }
}

void Follow::LateUpdate() {
    if (Transform* target = _target.Get()) {
        GetTransform().SetPosition(target->Position() + threshold);
    }
}

} // namespace holdout
