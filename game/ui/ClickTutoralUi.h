#pragma once

#include "engine/core/Math.h"
#include "framework/signals/ISignal.h"

namespace holdout {

class ClickTutoralUi {
public:
    struct ClickTutorialSignal {
        using Signal = ISignal;
        bool IsActive = false;
    };

    // Only x and y of the position place the hand.
    struct ClickTutorialAnchorPositionSignal {
        using Signal = ISignal;
        bool IsActive = false;
        Vec3 Position{};
    };
};

} // namespace holdout
