#pragma once

#include <array>
#include <string_view>

#include "engine/content/EnumNames.h"

namespace holdout {

// The clothing slot an item is worn in.
enum class ItemType : int {
    Head = 0,
    Jacket = 1,
    Pants = 2,
    Shoes = 3,
    Gloves = 4,
};

template <> struct EnumNames<ItemType> {
    static constexpr std::array<std::string_view, 5> Names{"Head", "Jacket", "Pants", "Shoes", "Gloves"};
};

} // namespace holdout
