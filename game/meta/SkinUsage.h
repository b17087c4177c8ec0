#pragma once

#include <array>
#include <string_view>

#include "engine/content/EnumNames.h"

namespace holdout {

// How a skin stands in the inventory list.
enum class SkinUsage : int {
    InUse = 0,
    Owned = 1,
    CanBuy = 2,
};

template <> struct EnumNames<SkinUsage> {
    static constexpr std::array<std::string_view, 3> Names{"InUse", "Owned", "CanBuy"};
};

} // namespace holdout
