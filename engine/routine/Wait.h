#pragma once

#include <coroutine>
#include <functional>

#include "engine/routine/Routine.h"

namespace holdout::Wait {

// Every wait suspends at least until the next frame (a zero-second wait is one frame), so a routine
// that loops on waits can never starve the frame.
struct Awaiter {
    WaitSpec request;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

// Game seconds: frame time scaled by the global time scale.
Awaiter Seconds(double seconds);
Awaiter NextFrame();
// Resumes after the next fixed tick (after its physics step and contact callbacks).
Awaiter FixedTick();
// Checked once per frame after the frame callbacks, from the next frame on.
Awaiter Until(std::function<bool()> predicate);

} // namespace holdout::Wait
