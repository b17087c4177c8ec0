#pragma once

#include "framework/signals/ISignal.h"
#include "game/flow/FinishData.h"

namespace holdout {

class FinishLevelHandler {
public:
    struct FinishSignal {
        using Signal = ISignal;
        bool IsWin = false;
        // Money added to the purse when the results screen opens.
        int AmountOfPoints = 0;
        bool ShowPoints = false;
        FinishData Data{};
    };
};

} // namespace holdout
