/*
 * Builds wait requests and, at the co_await, stamps them with the scheduler's clock for Ready to
 * compare against.
 */
#include "engine/routine/Wait.h"

#include "engine/routine/RoutineScheduler.h"

namespace holdout::Wait {

void Awaiter::await_suspend(Routine::Handle h) {
    WaitSpec& wait = h.promise().wait;
    wait = std::move(request);
    if (const RoutineState* state = h.promise().state; state && state->scheduler) {
        const RoutineScheduler& s = *state->scheduler;
        // Ready wants a later frame than this, so Seconds(0) awaited in frame 7 resumes in frame 8
        // at the earliest.
        wait.afterFrame = s.Frame();
        wait.afterFixedTick = s.FixedTickCount();
        if (wait.kind == WaitSpec::Kind::Seconds) {
            // Relative until now: Seconds(2) awaited at game time 10 becomes 12.
            wait.resumeAt += s.GameTime();
        }
    }
}

Awaiter Seconds(double seconds) {
    Awaiter a;
    a.request.kind = WaitSpec::Kind::Seconds;
    a.request.resumeAt = seconds;
    return a;
}

Awaiter NextFrame() {
    Awaiter a;
    a.request.kind = WaitSpec::Kind::NextFrame;
    return a;
}

Awaiter FixedTick() {
    Awaiter a;
    a.request.kind = WaitSpec::Kind::FixedTick;
    return a;
}

Awaiter Until(std::function<bool()> predicate) {
    Awaiter a;
    a.request.kind = WaitSpec::Kind::Until;
    a.request.predicate = std::move(predicate);
    return a;
}

} // namespace holdout::Wait
