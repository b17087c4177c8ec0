#include "game/flow/PausableDelay.h"

#include <cmath>
#include <utility>

#include "engine/routine/Wait.h"

namespace holdout {

Routine PausableDelay(float seconds, float step, std::function<bool()> isPaused, std::function<void()> action) {
    // A step that is not positive could never finish the delay; one frame per step is the least a wait takes.
    const int steps = step > 0.0f ? static_cast<int>(std::ceil(seconds / step - 1e-3f)) : 0;
    for (int done = 0; done < steps; ++done) {
        co_await Wait::Seconds(step);
        while (isPaused && isPaused()) {
            co_await Wait::Seconds(step);
        }
    }
    if (action) {
        action();
    }
}

} // namespace holdout
