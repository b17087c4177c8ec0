#pragma once

#include "framework/di/InjectedMono.h"

namespace holdout {

// A behaviour that other behaviours receive through `In` wherever it stands in the scene, not only on
// the system object. It must not be put on the system object itself: a plain behaviour serves there.
class SingleMono : public InjectedMono {
protected:
    SingleMono() = default;
};

} // namespace holdout
