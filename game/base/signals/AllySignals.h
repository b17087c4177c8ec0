#pragma once

#include "engine/core/Math.h"
#include "framework/signals/ISignal.h"
#include "game/base/AIType.h"

namespace holdout {

// Hiring allies and gathering them at the escape helicopter.

struct CreateSoldiers {
    using Signal = ISignal;
    int count = 0;
    AIType type{};
    Vec3 instantiatePosition{};
};

struct WaitForPartners {
    using Signal = ISignal;
    Vec3 HeliPosition{};
};

struct CheckIfArrivedAllPartners {
    using Signal = ISignal;
};

struct CallHelpHelicopter {
    using Signal = ISignal;
};

} // namespace holdout
