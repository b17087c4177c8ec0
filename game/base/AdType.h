#pragma once

namespace holdout {

// The in-level rewarded-ad offers.
enum class AdType : int {
    HelicopterHelp = 0,
    RandomUpgrade = 1,
    SoldiersInstantiate = 2,
};

} // namespace holdout
