#pragma once

#include <functional>

#include "engine/routine/Routine.h"

namespace holdout {

// A delay that does not count paused time: it waits `seconds` in steps of `step`, and after each step
// waits on, in steps of the same length, while `isPaused` says so; then it runs `action`. Started on
// a behaviour, it is dropped with that behaviour's routines, and `action` with it.
//
// The steps are counted, not summed, so one second is ten steps of 0.1 s and never eleven.
Routine PausableDelay(float seconds, float step, std::function<bool()> isPaused, std::function<void()> action);

} // namespace holdout
