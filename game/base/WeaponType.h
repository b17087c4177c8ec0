#pragma once

#include <array>
#include <string_view>

#include "engine/content/EnumNames.h"

namespace holdout {

enum class WeaponType : int {
    AK47 = 0,
    Uzi = 1,
    Pistol = 2,
    GrenadeLauncher = 3,
    HeliGun = 4,
    Shotgun = 5,
    P90 = 6,
    Arbalet = 7,
};

// As content names them (weapon templates, the types a mount accepts, weapon upgrades).
template <> struct EnumNames<WeaponType> {
    static constexpr std::array<std::string_view, 8> Names{"AK47",    "Uzi",     "Pistol", "GrenadeLauncher",
                                                           "HeliGun", "Shotgun", "P90",    "Arbalet"};
};

} // namespace holdout
