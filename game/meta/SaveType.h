#pragma once

#include <array>
#include <string_view>

#include "engine/content/EnumNames.h"

namespace holdout {

// Which owned list a save operation works on.
enum class SaveType : int {
    Items = 0,
    Skins = 1,
};

template <> struct EnumNames<SaveType> { static constexpr std::array<std::string_view, 2> Names{"Items", "Skins"}; };

} // namespace holdout
