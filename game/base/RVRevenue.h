#pragma once

#include <functional>
#include <string>

namespace holdout {

// One line of the you-received panel after a rewarded ad.
struct RVRevenue {
    std::string Sprite{};
    std::string Text{};
    // Runs when the player collects the reward; may be empty.
    std::function<void()> Collect{};
};

} // namespace holdout
