#pragma once

#include <concepts>
#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"

namespace holdout {

class Scene;

// An engine object (usually the behaviour asking) whose own method is called back.
template <typename C, typename B>
concept CallbackRequester = std::derived_from<C, B> && std::derived_from<C, Object>;

// The scene's delayed-call service. Each pending wait is a routine on this behaviour, so the waits of a
// scene end with the scene (or when the system object is switched off) and never call back into it.
// They count game time, which the game's pause signal does not stop: pausing is a flag the moving parts
// read, not a change of the time scale.
//
// Every callback names its target. When the wait ends the call is made only while that target still
// exists: a callback with no target is dropped, and so is one whose target was destroyed meanwhile, so a
// late call can never reach into a dead behaviour. Cancel a wait by stopping its handle here
// (`StopRoutine`).
class WaitSystem : public Behaviour {
public:
    using Callback = std::function<void()>;

    RoutineHandle WaitRoutine(float seconds, Ref<Object> target, Callback callback);
    RoutineHandle WaitFrameRoutine(Ref<Object> target, Callback callback);

    // `_waitSystem->WaitRoutine(2.0f, *this, &Zombie::Respawn)`: the requester is the target.
    template <typename B, CallbackRequester<B> C>
    RoutineHandle WaitRoutine(float seconds, C& requester, void (B::*method)()) {
        return WaitRoutine(seconds, Ref<Object>(&requester), Bind(requester, method));
    }
    template <typename B, CallbackRequester<B> C> RoutineHandle WaitFrameRoutine(C& requester, void (B::*method)()) {
        return WaitFrameRoutine(Ref<Object>(&requester), Bind(requester, method));
    }

    // The first WaitSystem that woke in this scene's engine while it is alive; once it is gone, the first
    // live one of the scene in hierarchy order. Null when the scene has none. Game code gets the service
    // injected; this is for code outside the container.
    static WaitSystem* Instance(Scene& scene);

    void Awake() override;

private:
    template <typename C, typename B> static Callback Bind(C& requester, void (B::*method)()) {
        // The raw pointer is only followed after the target check has seen the requester alive.
        return [object = &requester, method] { (object->*method)(); };
    }

    static Routine WaitSeconds(float seconds, Ref<Object> target, Callback callback);
    static Routine WaitFrame(Ref<Object> target, Callback callback);
    static void Deliver(const Ref<Object>& target, const Callback& callback);
};

} // namespace holdout
