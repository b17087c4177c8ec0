/*
 * Binds both fields for content: the backpack object is required, and the count has a minimum of
 * zero.
 */
#include "game/economy/BackpackData.h"

#include "engine/content/TypeBuilder.h"
#include "engine/core/GameObject.h"

namespace holdout {

void BackpackData::Describe(TypeBuilder<BackpackData>& t) {
    t.Field("_backpack", &BackpackData::_backpack).Required();
    t.Field("_minResourceCount", &BackpackData::_minResourceCount).Min(0.0);
}

} // namespace holdout
