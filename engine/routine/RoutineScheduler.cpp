#include "engine/routine/RoutineScheduler.h"

#include <algorithm>

#include "engine/core/Assert.h"
#include "engine/core/Log.h"

namespace holdout {

namespace {
// Game time is summed frame by frame; allow for the rounding of that sum so a one-second wait at
// 60 frames per second ends on frame 60, not 61.
constexpr double TimeEpsilon = 1e-7;
} // namespace

RoutineScheduler::~RoutineScheduler() {
    for (auto& state : _states) {
        if (state->top && !state->running) {
            state->top.destroy();
            state->top = {};
        }
    }
}

RoutineHandle RoutineScheduler::Start(Routine routine, const void* owner) {
    if (!routine.IsValid()) {
        return {};
    }
    auto owned = std::make_unique<RoutineState>();
    RoutineState& state = *owned;
    state.scheduler = this;
    state.id = _nextId++;
    state.owner = owner;
    state.top = routine.Release();
    state.current = state.top;
    state.top.promise().state = &state;
    _states.push_back(std::move(owned));
    _byId[state.id] = &state;
    _byOwner[owner].push_back(&state);
    const RoutineHandle handle{state.id};
    Resume(state);
    return state.finished ? RoutineHandle{} : handle;
}

void RoutineScheduler::Resume(RoutineState& state) {
    // Resuming a running or ended coroutine frame is undefined behaviour, not a failure one can log.
    HOLDOUT_ASSERT(!state.running && !state.finished, "a routine was resumed while it ran or after it ended");
    HOLDOUT_ASSERT(state.current && !state.current.done(), "a routine's innermost frame is gone or done");
    state.running = true;
    state.current.resume();
    state.running = false;
    if (state.failed || state.stopRequested || state.top.done()) {
        Finish(state);
    }
}

void RoutineScheduler::Finish(RoutineState& state) {
    if (state.finished) {
        return;
    }
    state.finished = true;
    _byId.erase(state.id);
    if (auto it = _byOwner.find(state.owner); it != _byOwner.end()) {
        auto& list = it->second;
        list.erase(std::remove(list.begin(), list.end(), &state), list.end());
        if (list.empty()) {
            _byOwner.erase(it);
        }
    }
    if (state.running) {
        // Stopped from inside its own body: the frame is destroyed once it suspends (see Resume).
        state.stopRequested = true;
        state.finished = false;
        return;
    }
    // Destroying the top frame also destroys any child it awaits (the child is a temporary in it).
    Routine::Handle top = std::exchange(state.top, {});
    state.current = {};
    if (top) {
        top.destroy();
    }
    _needsCompact = true;
}

void RoutineScheduler::Stop(RoutineHandle handle, const void* owner) {
    auto it = _byId.find(handle.id);
    if (it == _byId.end()) {
        return;
    }
    if (owner && it->second->owner != owner) {
        return;
    }
    RoutineState& state = *it->second;
    if (state.running) {
        state.stopRequested = true;
        return;
    }
    Finish(state);
}

void RoutineScheduler::StopAll(const void* owner) {
    auto it = _byOwner.find(owner);
    if (it == _byOwner.end()) {
        return;
    }
    const std::vector<RoutineState*> states = it->second;
    for (RoutineState* state : states) {
        Stop(RoutineHandle{state->id}, owner);
    }
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    auto it = _byId.find(handle.id);
    return it != _byId.end() && !it->second->stopRequested;
}

bool RoutineScheduler::Ready(RoutineState& state, bool fixedPass) {
    if (state.finished || state.running || state.stopRequested || !state.current) {
        return false;
    }
    WaitSpec& wait = state.current.promise().wait;
    switch (wait.kind) {
    case WaitSpec::Kind::FixedTick:
        return fixedPass && _fixedTicks > wait.afterFixedTick;
    case WaitSpec::Kind::Seconds:
        return !fixedPass && _frame > wait.afterFrame && _gameTime + TimeEpsilon >= wait.resumeAt;
    case WaitSpec::Kind::NextFrame:
        return !fixedPass && _frame > wait.afterFrame;
    case WaitSpec::Kind::Until:
        return !fixedPass && _frame > wait.afterFrame && ConditionHolds(state, wait);
    case WaitSpec::Kind::None:
    case WaitSpec::Kind::Child:
        return false;
    }
    return false;
}

bool RoutineScheduler::ConditionHolds(RoutineState& state, WaitSpec& wait) {
    if (!wait.predicate) {
        return true;
    }
    // The condition lives in the frame it may stop (a signal it fires, an object it destroys), so the
    // routine counts as running while it is called and any stop waits until it returns.
    state.running = true;
    bool holds = false;
    try {
        holds = wait.predicate();
    } catch (...) {
        Log::Exception("routine wait predicate", std::current_exception());
        state.failed = true;
    }
    state.running = false;
    if (state.failed || state.stopRequested) {
        Finish(state);
        return false;
    }
    return holds;
}

void RoutineScheduler::AfterFixedTick() {
    ++_fixedTicks;
    const size_t count = _states.size();
    for (size_t i = 0; i < count; ++i) {
        RoutineState& state = *_states[i];
        if (Ready(state, true)) {
            Resume(state);
        }
    }
    Compact();
}

void RoutineScheduler::ResumeFrame() {
    // Routines started during this pass already ran to their first wait; they are not resumed again.
    const size_t count = _states.size();
    for (size_t i = 0; i < count; ++i) {
        RoutineState& state = *_states[i];
        if (Ready(state, false)) {
            Resume(state);
        }
    }
    Compact();
}

void RoutineScheduler::Compact() {
    if (!_needsCompact) {
        return;
    }
    _states.erase(std::remove_if(_states.begin(), _states.end(), [](const auto& s) { return s->finished; }),
                  _states.end());
    _needsCompact = false;
}

} // namespace holdout
