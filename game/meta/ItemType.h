#pragma once

namespace holdout {

// The clothing slot an item is worn in.
enum class ItemType : int {
    Head = 0,
    Jacket = 1,
    Pants = 2,
    Shoes = 3,
    Gloves = 4,
};

} // namespace holdout
