#pragma once

#include "engine/content/TypeBuilderFwd.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace holdout {

// One look of a constructable defence: the object shown while the defence's health fraction is at
// least `_healthProcent` (and below the next stage's).
struct StagePart {
    Ref<GameObject> _stageObject;
    float _healthProcent = 0.0f;

    static void Describe(TypeBuilder<StagePart>& t);
};

} // namespace holdout
