#pragma once

#include <vector>

#include "engine/core/Object.h"
#include "game/base/BuffTypes.h"
#include "game/base/IEnemy.h"

namespace holdout {

// One debuffed enemy as the ticker keeps it: what hurts it each tick and for how long yet. A hit on an
// enemy that already has a record replaces it, so an enemy never holds two.
struct EnemyWithDebuff {
    // Reads empty once the enemy's object is gone.
    Ref<IEnemy> enemy;
    // Applied in this order every tick.
    std::vector<BuffTypes> buffTypes;
    // Seconds left.
    float time = 0.0f;
};

} // namespace holdout
