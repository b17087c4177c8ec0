#pragma once

#include <string>
#include <vector>

#include "engine/content/TypeBuilderFwd.h"
#include "game/flow/WaveStage.h"

namespace holdout {

// The wave script of a classic stage (a configuration asset).
struct Wave {
    std::string id{}; // stable asset id, filled by the loader
    std::vector<WaveStage> subWave{};
    // Kept because stage content sets it; nothing in the game reads it.
    float delayBeforeNewWaveStart = 0.0f;

    static void Describe(TypeBuilder<Wave>& t);
};

} // namespace holdout
