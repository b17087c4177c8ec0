/*
 * Binds the fields of a spawn table line to names; the weight has a minimum of zero, its step
 * change none.
 */
#include "game/flow/ExtremeSpawnUnit.h"

#include "engine/content/TypeBuilder.h"

namespace holdout {

void ExtremeSpawnUnit::Describe(TypeBuilder<ExtremeSpawnUnit>& t) {
    t.Field("type", &ExtremeSpawnUnit::type);
    t.Field("currentPriority", &ExtremeSpawnUnit::currentPriority).Min(0.0);
    t.Field("onLevelUpValueChange", &ExtremeSpawnUnit::onLevelUpValueChange);
}

} // namespace holdout
