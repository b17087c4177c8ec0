/*
 * Binds the fields of a sub-wave to the names that content uses for them. Counts and delays get a
 * lower bound of 0; the enemy type, the flags and the upgrade list are bound without a bound.
 */
#include "game/flow/WaveStage.h"

#include "engine/content/TypeBuilder.h"

namespace holdout {

void WaveStage::Describe(TypeBuilder<WaveStage>& t) {
    t.Field("type", &WaveStage::type);
    t.Field("count", &WaveStage::count).Min(0.0);
    t.Field("delay", &WaveStage::delay).Min(0.0);
    // A whole number of seconds, unlike the two float delays.
    t.Field("nextSubwaveDelay", &WaveStage::nextSubwaveDelay).Min(0.0);
    t.Field("waitBeforeAllZombiesDie", &WaveStage::waitBeforeAllZombiesDie);
    t.Field("triggerHelicopterAdButton", &WaveStage::triggerHelicopterAdButton);
    t.Field("triggerRandomUpgradeAdButton", &WaveStage::triggerRandomUpgradeAdButton);
    t.Field("upgradeConfigs", &WaveStage::upgradeConfigs);
    t.Field("soldiersCount", &WaveStage::soldiersCount).Min(0.0);
    t.Field("delayBeforeButtonWillAppear", &WaveStage::delayBeforeButtonWillAppear).Min(0.0);
}

} // namespace holdout
