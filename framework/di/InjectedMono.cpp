/*
 * Connects a behaviour to its scene's container: Awake hands it over for injection, OnDestroy has
 * it cleared, and the container side drives the start steps. The plan and exact-type functions
 * here serve the base class; HOLDOUT_INJECTED overrides them in subclasses.
 */
#include "framework/di/InjectedMono.h"

#include "engine/core/GameObject.h"
#include "engine/routine/Wait.h"
#include "framework/di/MonoDI.h"

namespace holdout {

void InjectedMono::DescribeInjection(InjectionTable<InjectedMono>& table) {
    table.In(&InjectedMono::_signalBus).InForward(&InjectedMono::_sceneProgression);
}

const InjectionPlan& InjectedMono::GetInjectionPlan() const {
    return InjectionPlanOf<InjectedMono>();
}

bool InjectedMono::AssignExactSelf(const void* typeKey, void* refSlot) {
    return detail::AssignExactSelf<InjectedMono>(*this, typeKey, refSlot);
}

bool detail::AssignExactService(Object& candidate, const void* typeKey, void* refSlot) {
    auto* injected = dynamic_cast<InjectedMono*>(&candidate);
    // The virtual call reaches the class that knows its own type, so the caller needs only a key.
    return injected != nullptr && injected->AssignExactSelf(typeKey, refSlot);
}

void InjectedMono::Awake() {
    // Without a container nothing is injected; every scene with game behaviours carries one.
    if (MonoDI* container = MonoDI::Instance(GetScene())) {
        container->FixDependencies(*this);
    }
}

void InjectedMono::OnDestroy() {
    if (MonoDI* container = MonoDI::Instance(GetScene())) {
        container->ClearObject(*this);
    }
}

void InjectedMono::OnSyncStartInternal() {
    OnSyncAfterStart();
    // Checked after OnSyncAfterStart, since that step may deactivate the object.
    if (GetGameObject().ActiveInHierarchy()) {
        StartRoutine(OnSyncLastCallRoutine());
    }
}

Routine InjectedMono::OnSyncLastCallRoutine() {
    co_await Wait::NextFrame();
}

} // namespace holdout
