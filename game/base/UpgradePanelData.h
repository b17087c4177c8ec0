#pragma once

#include "game/base/AIType.h"

namespace holdout {

// What the mid-stage save keeps of one repeatable build pad: its kind, purchases made, and the resources
// already paid toward the current price.
struct UpgradePanelData {
    bool IsPowerUp = false;
    AIType Type{};
    int UpgradesCount = 0;
    int LastSpendCount = 0;

    friend bool operator==(const UpgradePanelData&, const UpgradePanelData&) = default;
};

} // namespace holdout
