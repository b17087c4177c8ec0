#pragma once

#include <vector>

#include "engine/content/AssetRef.h"
#include "engine/content/TypeBuilderFwd.h"
#include "game/base/ChoiceConfig.h"
#include "game/base/EnemyType.h"

namespace holdout {

// One sub-wave of a classic wave script: which enemy, how many, how fast, and what the player is
// offered meanwhile. A sub-wave with waitBeforeAllZombiesDie closes a wave.
struct WaveStage {
    EnemyType type{};
    int count = 0;
    float delay = 0.0f;       // seconds after each spawn
    int nextSubwaveDelay = 0; // seconds before the next sub-wave; the countdown shown at a wave's end
    bool waitBeforeAllZombiesDie = false;
    bool triggerHelicopterAdButton = false;
    bool triggerRandomUpgradeAdButton = false;
    // The upgrades that button offers; empty means the soldiers offer.
    std::vector<AssetRef<ChoiceConfig>> upgradeConfigs{};
    int soldiersCount = 0;
    float delayBeforeButtonWillAppear = 0.0f; // seconds

    static void Describe(TypeBuilder<WaveStage>& t);
};

} // namespace holdout
