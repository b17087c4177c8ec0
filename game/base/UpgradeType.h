/*
 * Lists the kinds of upgrade and their content names, in matching order, so AI (2) is the third
 * name.
 */
#pragma once

#include <array>
#include <string_view>

#include "engine/content/EnumNames.h"

namespace holdout {

enum class UpgradeType : int {
    Weapon = 0,
    Personal = 1,
    AI = 2,
    Global = 3,
};

template <> struct EnumNames<UpgradeType> {
    static constexpr std::array<std::string_view, 4> Names{"Weapon", "Personal", "AI", "Global"};
};

} // namespace holdout
