#pragma once

namespace holdout {

// Reward offers pick their upgrade by this.
enum class UpgradePriority : int {
    Low = 0,
    Medium = 1,
    High = 2,
};

} // namespace holdout
