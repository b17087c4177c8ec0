/*
 * Passes control directly between a parent routine and the child it awaits, keeping state->current
 * on the innermost one.
 */
#include "engine/routine/Routine.h"

#include "engine/core/Log.h"
#include "engine/routine/RoutineScheduler.h"

namespace holdout {

std::coroutine_handle<>
Routine::promise_type::FinalAwaiter::await_suspend(std::coroutine_handle<promise_type> h) noexcept {
    promise_type& p = h.promise();
    // After a failure the parent is not resumed: control returns to the scheduler's Resume, which
    // finishes the whole chain. A top routine has no parent and takes the same way out.
    if (p.parent && p.state && !p.state->failed) {
        p.state->current = p.parent;
        return p.parent;
    }
    return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() {
    Log::Exception("routine", std::current_exception());
    if (state) {
        state->failed = true;
    }
}

std::coroutine_handle<> Routine::ChildAwaiter::await_suspend(Handle parent) noexcept {
    promise_type& p = child.promise();
    p.parent = parent;
    p.state = parent.promise().state;
    parent.promise().wait = WaitSpec{WaitSpec::Kind::Child, 0.0, 0, 0, {}};
    if (p.state) {
        p.state->current = child;
    }
    return child;
}

} // namespace holdout
