#pragma once

#include <array>
#include <string_view>

#include "engine/content/EnumNames.h"

namespace holdout {

// A zombie prefers the target with the larger value.
enum class AttackPriorityForZombie : int {
    Fence = 0,
    Tower = 1,
    House = 2,
    AIHumans = 3,
    Player = 4,
};

template <> struct EnumNames<AttackPriorityForZombie> {
    static constexpr std::array<std::string_view, 5> Names{"Fence", "Tower", "House", "AIHumans", "Player"};
};

} // namespace holdout
