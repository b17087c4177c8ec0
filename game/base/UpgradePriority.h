#pragma once

#include <array>
#include <string_view>

#include "engine/content/EnumNames.h"

namespace holdout {

// Reward offers pick their upgrade by this.
enum class UpgradePriority : int {
    Low = 0,
    Medium = 1,
    High = 2,
};

template <> struct EnumNames<UpgradePriority> {
    static constexpr std::array<std::string_view, 3> Names{"Low", "Medium", "High"};
};

} // namespace holdout
