/*
 * Turns the log's error count into a stop decision, taken afresh on each call.
 */
#include "app/StrictStop.h"

#include <iostream>

#include "engine/core/Log.h"

namespace holdout {

bool StrictStop::ShouldStop() {
    if (!_enabled) {
        return false;
    }
    const LogCounts counts = Log::Counts();
    if (counts.errors == 0) {
        return false;
    }
    // WindowedGame::Run can ask again after its loop, which would print this twice.
    if (!_told) {
        _told = true;
        std::cerr << "holdout: --strict: stopping at the first logged error: " << counts.firstError << '\n';
    }
    return true;
}

} // namespace holdout
