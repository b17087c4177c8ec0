#pragma once

namespace holdout {

// A stat row on the skin properties panel.
enum class PropertyType : int {
    Health = 0,
    Damage = 1,
    Speed = 2,
    Armor = 3,
};

} // namespace holdout
