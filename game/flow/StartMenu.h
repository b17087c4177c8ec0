#pragma once

#include "framework/signals/ISignal.h"

namespace holdout {

class StartMenu {
public:
    // The player tapped the start overlay.
    struct OnStartLevel {
        using Signal = ISignal;
    };
};

} // namespace holdout
