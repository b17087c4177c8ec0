/*
 * Lists the rarity grades and their content names, in matching order, so Legendary (2) is the
 * third name.
 */
#pragma once

#include <array>
#include <string_view>

#include "engine/content/EnumNames.h"

namespace holdout {

enum class ItemRarity : int {
    Basic = 0,
    Rare = 1,
    Legendary = 2,
};

template <> struct EnumNames<ItemRarity> {
    static constexpr std::array<std::string_view, 3> Names{"Basic", "Rare", "Legendary"};
};

} // namespace holdout
