/*
 * Binds a quest phase's fields to content under their own names, keeps its times from being
 * negative, and rejects a spawn table from which nothing could be drawn.
 */
#include "game/flow/QuestStageInfo.h"

#include <algorithm>

#include "engine/content/BuildContext.h"
#include "engine/content/TypeBuilder.h"

namespace holdout {

void QuestStageInfo::Describe(TypeBuilder<QuestStageInfo>& t) {
    t.Field("enemyInfo", &QuestStageInfo::enemyInfo);
    t.Field("stageTimeInSeconds", &QuestStageInfo::stageTimeInSeconds).Min(0.0);
    t.Field("delayBetweenIncreaseDifficulty", &QuestStageInfo::delayBetweenIncreaseDifficulty).Min(0.0);
    t.Field("spawnDelay", &QuestStageInfo::spawnDelay).Min(0.0);
    t.Check([](QuestStageInfo& info, BuildContext& context) {
        const bool canPick = std::any_of(info.enemyInfo.begin(), info.enemyInfo.end(),
                                         [](const ExtremeSpawnUnit& unit) { return unit.currentPriority > 0; });
        // An empty table passes, and the phase then spawns nothing. Only a filled table without a
        // positive weight is refused: {0, 0} fails, {0, 1} passes.
        if (info.enemyInfo.empty() || canPick) {
            return true;
        }
        context.Error("enemyInfo", "every currentPriority is 0, so no enemy could ever be picked; give at least "
                                   "one unit a positive priority");
        return false;
    });
}

} // namespace holdout
