/*
 * Gives a behaviour short access to enabling, routines, time and input by forwarding each request
 * to its scene or engine.
 */
#include "engine/core/Behaviour.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace holdout {

void Behaviour::SetEnabled(bool enabled) {
    GetScene().SetBehaviourEnabled(*this, enabled);
}

// The behaviour's own flag can stay true while its object is inactive in the hierarchy, so both
// are tested.
bool Behaviour::IsActiveAndEnabled() const {
    return _enabled && GetGameObject().ActiveInHierarchy();
}

RoutineHandle Behaviour::StartRoutine(Routine routine) {
    // A routine cannot run on an inactive object: it would be stopped before its first wait anyway.
    if (!GetGameObject().ActiveInHierarchy() || IsDestroyRequested()) {
        // The routine was taken by value, so it is destroyed on this return.
        return {};
    }
    // `this` goes along as the owner, the same pointer StopRoutine and StopAllRoutines pass later.
    return GetEngine().GetRoutines().Start(std::move(routine), this);
}

void Behaviour::StopRoutine(RoutineHandle handle) {
    if (handle) {
        GetEngine().GetRoutines().Stop(handle, this);
    }
}

void Behaviour::StopAllRoutines() {
    GetEngine().GetRoutines().StopAll(this);
}

bool Behaviour::IsRoutineRunning(RoutineHandle handle) const {
    return GetEngine().GetRoutines().IsRunning(handle);
}

const Time& Behaviour::GetTime() const {
    return GetEngine().GetTime();
}
const Input& Behaviour::GetInput() const {
    return GetEngine().GetInput();
}

} // namespace holdout
