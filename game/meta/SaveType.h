#pragma once

namespace holdout {

// Which owned list a save operation works on.
enum class SaveType : int {
    Items = 0,
    Skins = 1,
};

} // namespace holdout
