#pragma once

#include <string>
#include <vector>

#include "engine/content/TypeBuilderFwd.h"
#include "game/flow/ExtremeSpawnUnit.h"

namespace holdout {

// One timed phase of a quest stage (a configuration asset): what spawns, for how long, and how often
// the spawn weights grow.
struct QuestStageInfo {
    std::string id{}; // stable asset id, filled by the loader
    std::vector<ExtremeSpawnUnit> enemyInfo{};
    int stageTimeInSeconds = 0;
    int delayBetweenIncreaseDifficulty = 0; // seconds
    float spawnDelay = 0.0f;                // seconds between spawns

    // A spawn table whose weights are all zero could never pick an enemy; content must not give one.
    static void Describe(TypeBuilder<QuestStageInfo>& t);
};

} // namespace holdout
