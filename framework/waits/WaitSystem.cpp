#include "framework/waits/WaitSystem.h"

#include <exception>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/routine/Wait.h"
#include "framework/waits/RoutineServiceSlots.h"

namespace holdout {

RoutineHandle WaitSystem::WaitRoutine(float seconds, Ref<Object> target, Callback callback) {
    return StartRoutine(WaitSeconds(seconds, std::move(target), std::move(callback)));
}

RoutineHandle WaitSystem::WaitFrameRoutine(Ref<Object> target, Callback callback) {
    return StartRoutine(WaitFrame(std::move(target), std::move(callback)));
}

// Static coroutines: everything they need is copied into the frame, nothing refers back to `this`.
Routine WaitSystem::WaitSeconds(float seconds, Ref<Object> target, Callback callback) {
    co_await Wait::Seconds(seconds);
    Deliver(target, callback);
}

Routine WaitSystem::WaitFrame(Ref<Object> target, Callback callback) {
    co_await Wait::NextFrame();
    Deliver(target, callback);
}

void WaitSystem::Deliver(const Ref<Object>& target, const Callback& callback) {
    if (!target || !callback) {
        return;
    }
    try {
        callback();
    } catch (...) {
        Log::Exception("WaitSystem callback", std::current_exception());
    }
}

void WaitSystem::Awake() {
    // The first one keeps the slot for as long as it lives; a later one takes over only after that.
    Ref<WaitSystem>& slot = RoutineServiceSlots::Of(GetEngine()).waitSystem;
    if (!slot) {
        slot = this;
    }
}

WaitSystem* WaitSystem::Instance(Scene& scene) {
    Ref<WaitSystem>& slot = RoutineServiceSlots::Of(scene.GetEngine()).waitSystem;
    if (WaitSystem* current = slot.Get(); current != nullptr && &current->GetScene() == &scene) {
        return current;
    }
    const auto found = scene.FindObjectsOfType<WaitSystem>();
    slot = found.empty() ? nullptr : found.front();
    return slot.Get();
}

} // namespace holdout
