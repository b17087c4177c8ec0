#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <utility>

namespace holdout {

class RoutineScheduler;
struct RoutineState;

// What a suspended routine is waiting for. The scheduler reads it from the innermost routine.
struct WaitSpec {
    enum class Kind { None, Seconds, NextFrame, FixedTick, Until, Child };
    Kind kind = Kind::None;
    double resumeAt = 0.0;           // Seconds: game time at which to resume
    long long afterFrame = 0;        // NextFrame/Until/Seconds: never resume within this frame
    long long afterFixedTick = 0;    // FixedTick: resume after the first fixed tick past this one
    std::function<bool()> predicate; // Until
};

// A resumable routine: a C++20 coroutine that `co_await`s Wait:: values or other routines.
// The object owns its coroutine frame until it is handed to the scheduler (StartRoutine).
class Routine {
public:
    struct promise_type {
        RoutineState* state = nullptr;
        std::coroutine_handle<promise_type> parent;
        WaitSpec wait;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : _handle(h) {}
    Routine(Routine&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Destroy();
            _handle = std::exchange(other._handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Destroy(); }

    bool IsValid() const { return static_cast<bool>(_handle); }
    Handle Release() { return std::exchange(_handle, {}); }

    // `co_await OtherRoutine()` runs the child at once up to its first wait and resumes the parent when
    // the child ends. The child frame stays owned by this temporary for the whole await.
    struct ChildAwaiter {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        std::coroutine_handle<> await_suspend(Handle parent) noexcept;
        void await_resume() const noexcept {}
    };
    ChildAwaiter operator co_await() const& noexcept { return ChildAwaiter{_handle}; }

private:
    void Destroy() {
        if (_handle) {
            _handle.destroy();
            _handle = {};
        }
    }
    Handle _handle;
};

// Identifies a started routine; reads as not running once it ended or was stopped.
struct RoutineHandle {
    unsigned long long id = 0;
    explicit operator bool() const { return id != 0; }
    friend bool operator==(const RoutineHandle&, const RoutineHandle&) = default;
};

} // namespace holdout
