/*
 * Selects which signal UpgradesHandler sends when an upgrade is taken.
 */
#pragma once

namespace holdout {

enum class UpgradeType : int {
    Weapon = 0,
    Personal = 1,
    AI = 2,
    Global = 3,
};

} // namespace holdout
