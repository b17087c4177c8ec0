#pragma once

#include "engine/content/TypeBuilderFwd.h"
#include "game/base/EnemyType.h"

namespace holdout {

// One line of a weighted spawn table (quest phases and extreme mode): an enemy kind, its relative
// weight, and what each difficulty step adds to that weight.
struct ExtremeSpawnUnit {
    EnemyType type{};
    int currentPriority = 0;
    int onLevelUpValueChange = 0;

    static void Describe(TypeBuilder<ExtremeSpawnUnit>& t);
};

} // namespace holdout
