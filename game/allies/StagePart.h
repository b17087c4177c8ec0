#pragma once

#include "engine/content/TypeBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace holdout {

// One look of a constructable defence: the object shown while the defence's health fraction is at
// least `_healthProcent` (and below the next stage's).
struct StagePart {
    Ref<GameObject> _stageObject;
    float _healthProcent = 0.0f;

    static void Describe(TypeBuilder<StagePart>& t) {
        t.Field("_stageObject", &StagePart::_stageObject);
        t.Field("_healthProcent", &StagePart::_healthProcent).Range(0.0, 1.0);
    }
};

} // namespace holdout
