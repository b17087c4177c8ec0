#pragma once

namespace holdout {

// Fire, Freeze, Poison and Bleed stay on the enemy as damage over time; the others act on impact.
enum class BuffTypes : int {
    Piercing = 0,
    Impulse = 1,
    Fire = 2,
    Lighting = 3,
    Freeze = 4,
    Poison = 5,
    Bleed = 6,
};

} // namespace holdout
