#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/routine/Routine.h"

namespace holdout {

// Book-keeping of one started routine chain (a routine and the children it awaits).
struct RoutineState {
    RoutineScheduler* scheduler = nullptr;
    unsigned long long id = 0;
    const void* owner = nullptr;
    Routine::Handle top;
    Routine::Handle current; // innermost routine, whose wait decides when the chain resumes
    bool running = false;
    bool finished = false;
    bool stopRequested = false;
    bool failed = false;
};

// Runs every routine of the engine. Owners are behaviours (any pointer works as a key), so stopping
// all routines of a deactivated object is one lookup.
class RoutineScheduler {
public:
    RoutineScheduler() = default;
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    RoutineHandle Start(Routine routine, const void* owner);
    // Stops one routine; with an owner given, only if it belongs to that owner.
    void Stop(RoutineHandle handle, const void* owner = nullptr);
    void StopAll(const void* owner);
    bool IsRunning(RoutineHandle handle) const;
    size_t RunningCount() const { return _byId.size(); }

    // The clock the waits read: set by the engine at the start of each frame.
    void SetFrame(long long frame, double gameTime) {
        _frame = frame;
        _gameTime = gameTime;
    }
    long long Frame() const { return _frame; }
    double GameTime() const { return _gameTime; }
    long long FixedTickCount() const { return _fixedTicks; }

    // Resumes the routines waiting for a fixed tick (called after each fixed tick's contacts).
    void AfterFixedTick();
    // Resumes the routines whose time, frame or predicate wait is over (called after frame callbacks).
    void ResumeFrame();

private:
    void Resume(RoutineState& state);
    void Finish(RoutineState& state);
    void Compact();
    bool Ready(RoutineState& state, bool fixedPass);
    bool ConditionHolds(RoutineState& state, WaitSpec& wait);

    std::vector<std::unique_ptr<RoutineState>> _states;
    std::unordered_map<unsigned long long, RoutineState*> _byId;
    std::unordered_map<const void*, std::vector<RoutineState*>> _byOwner;
    unsigned long long _nextId = 1;
    long long _frame = 0;
    double _gameTime = 0.0;
    long long _fixedTicks = 0;
    bool _needsCompact = false;
};

} // namespace holdout
