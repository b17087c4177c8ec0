#pragma once

namespace holdout {

// What a soldier's current state is told whenever the soldier upgrades change.
struct UpdatedParameters {
    int additionalWeaponDamage = 0;
};

} // namespace holdout
