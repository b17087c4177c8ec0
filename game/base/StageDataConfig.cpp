/*
 * Binds a stage's name, description and picture to content field names; `id` is not bound, as the
 * loader fills it.
 */
#include "game/base/StageDataConfig.h"

#include "engine/content/TypeBuilder.h"

namespace holdout {

void StageDataConfig::Describe(TypeBuilder<StageDataConfig>& t) {
    t.Field("StageName", &StageDataConfig::StageName);
    t.Field("StageDescription", &StageDataConfig::StageDescription);
    t.Field("StageImage", &StageDataConfig::StageImage);
}

} // namespace holdout
