#pragma once

#include <array>
#include <string_view>

#include "engine/content/EnumNames.h"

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

template <> struct EnumNames<BuffTypes> {
    static constexpr std::array<std::string_view, 7> Names{"Piercing", "Impulse", "Fire", "Lighting",
                                                           "Freeze",   "Poison",  "Bleed"};
};

// The kinds that leave a debuff on the enemy they hit.
constexpr bool IsEnemyDebuff(BuffTypes type) {
    return type == BuffTypes::Fire || type == BuffTypes::Freeze || type == BuffTypes::Poison ||
           type == BuffTypes::Bleed;
}

} // namespace holdout
