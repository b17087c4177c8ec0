/*
 * Binds the wave script's content names to its members, with zero as the delay's lower bound.
 */
#include "game/flow/Wave.h"

#include "engine/content/TypeBuilder.h"

namespace holdout {

void Wave::Describe(TypeBuilder<Wave>& t) {
    t.Field("subWave", &Wave::subWave);
    t.Field("delayBeforeNewWaveStart", &Wave::delayBeforeNewWaveStart).Min(0.0);
}

} // namespace holdout
