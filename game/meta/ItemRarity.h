/*
 * Three rarity grades with fixed numbers, from Basic to Legendary.
 */
#pragma once

namespace holdout {

enum class ItemRarity : int {
    Basic = 0,
    Rare = 1,
    Legendary = 2,
};

} // namespace holdout
