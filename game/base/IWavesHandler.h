#pragma once

#include "game/base/FinishData.h"

namespace holdout {

// What the stage's enders (the escape helicopter, the revive screen) need of the wave director: the
// figures the results screen shows.
class IWavesHandler {
public:
    virtual ~IWavesHandler() = default;

    virtual FinishData ReturnFinishData() const = 0;
};

} // namespace holdout
