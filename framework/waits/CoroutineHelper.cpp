/*
 * Finds a scene's routine runner through a slot shared by the whole engine, filled at wake or by a
 * search.
 */
#include "framework/waits/CoroutineHelper.h"

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "framework/waits/RoutineServiceSlots.h"

namespace holdout {

void CoroutineHelper::Awake() {
    // Overwrites unconditionally, so the latest to wake wins.
    RoutineServiceSlots::Of(GetEngine()).coroutineHelper = this;
}

CoroutineHelper* CoroutineHelper::Instance(Scene& scene) {
    Ref<CoroutineHelper>& slot = RoutineServiceSlots::Of(scene.GetEngine()).coroutineHelper;
    // The slot may hold another scene's helper, hence the scene check.
    if (CoroutineHelper* current = slot.Get(); current != nullptr && &current->GetScene() == &scene) {
        return current;
    }
    const auto found = scene.FindObjectsOfType<CoroutineHelper>();
    slot = found.empty() ? nullptr : found.front();
    return slot.Get();
}

} // namespace holdout
