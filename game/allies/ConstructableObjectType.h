/*
 * Tells fences from towers and supplies their text names, which must stay in the order of the
 * values.
 */
#pragma once

#include <array>
#include <string_view>

#include "engine/content/EnumNames.h"

namespace holdout {

enum class ConstructableObjectType : int {
    Fence = 0,
    Tower = 1,
};

template <> struct EnumNames<ConstructableObjectType> {
    static constexpr std::array<std::string_view, 2> Names{"Fence", "Tower"};
};

} // namespace holdout
