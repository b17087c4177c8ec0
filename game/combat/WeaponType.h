/*
 * Numbers the weapon kinds explicitly, so reordering the entries changes no value.
 */
#pragma once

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

} // namespace holdout
