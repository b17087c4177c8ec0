#pragma once

#include <array>
#include <string_view>

#include "engine/content/EnumNames.h"

namespace holdout {

// The one state the hero's handlers share: standing and fighting while the joystick is released,
// running while it is held.
enum class State : int {
    Attack = 0,
    Run = 1,
};

template <> struct EnumNames<State> { static constexpr std::array<std::string_view, 2> Names{"Attack", "Run"}; };

} // namespace holdout
