#pragma once

namespace holdout {

// How a skin stands in the inventory list.
enum class SkinUsage : int {
    InUse = 0,
    Owned = 1,
    CanBuy = 2,
};

} // namespace holdout
