#pragma once

namespace holdout {

// A zombie prefers the target with the larger value.
enum class AttackPriorityForZombie : int {
    Fence = 0,
    Tower = 1,
    House = 2,
    AIHumans = 3,
    Player = 4,
};

} // namespace holdout
