#pragma once

#include <string>

#include "framework/di/InjectedMono.h"

namespace holdout {

// Small helpers that screens reach through injection. The helpers keep no state, so they are static as
// well and can be called without the service.
class OtherUtils : public InjectedMono {
    HOLDOUT_INJECTED(OtherUtils, InjectedMono)

public:
    // "mm:ss", each part with at least two digits: 75 gives "01:15", 3725 gives "62:05". A negative
    // time keeps two digits after the sign of each part.
    static std::string ConvertSecondsInMinutes(int secs);
};

} // namespace holdout
