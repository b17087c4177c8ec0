#pragma once

#include <cstddef>

#include "engine/core/Component.h"
#include "engine/routine/Routine.h"

namespace holdout {

class Collider;
class Input;
class Time;
struct Collision;

// Base of every component with callbacks. The engine calls them in the order written down in
// engine/core/FrameOrder.h; each call is guarded, so one failing behaviour is logged and the rest run.
class Behaviour : public Component {
public:
    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;

    // Runs the routine at once up to its first wait, then from the scheduler. Stopped by handle, by
    // StopAllRoutines, and when this behaviour's object is deactivated or destroyed.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();
    bool IsRoutineRunning(RoutineHandle handle) const;

    const Time& GetTime() const;
    const Input& GetInput() const;

    // Callbacks, public so the engine's loop and the content tools can drive them; game code overrides.
    // The empty bodies of the three per-frame ones tell the scene this type has nothing to do there, so
    // it stops calling them: an override must not call them (there is nothing in them to chain to).
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    virtual void FixedUpdate() { _withoutTick |= TickBit(TickPhase::Fixed); }
    virtual void Update() { _withoutTick |= TickBit(TickPhase::Frame); }
    virtual void LateUpdate() { _withoutTick |= TickBit(TickPhase::Late); }
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    // Contacts, delivered after the physics step of a fixed tick to the behaviours of both objects.
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}

    bool HasAwoken() const { return _awoken; }
    bool HasStarted() const { return _started; }

private:
    friend class Scene;
    enum class TickPhase : unsigned char { Fixed, Frame, Late };
    static constexpr unsigned char TickBit(TickPhase phase) {
        return static_cast<unsigned char>(1u << static_cast<unsigned>(phase));
    }
    bool _enabled = true;
    bool _awoken = false;
    bool _started = false;
    bool _enableNotified = false;   // OnEnable delivered and OnDisable not yet
    unsigned char _withoutTick = 0; // TickBits of the per-frame callbacks this type does not override
    size_t _tickIndex = static_cast<size_t>(-1);
};

} // namespace holdout
