/*
 * Walks the plan of the object's class, which GetInjectionPlan picks virtually, and runs its field
 * rules or passes its methods to the bus.
 */
#include "framework/di/GeneralInstaller.h"

#include "framework/di/InjectedMono.h"
#include "framework/signals/SignalBus.h"

namespace holdout {

void GeneralInstaller::Inject(InjectedMono& to, const InjectionRegistry& injection) const {
    // An In rule without a matching service leaves its field untouched.
    for (const FieldRule& rule : to.GetInjectionPlan().fields) {
        rule.apply(to, injection);
    }
}

void GeneralInstaller::SubscribeSignals(SignalBus& signalBus, InjectedMono& to) const {
    for (const SignalMethod& method : to.GetInjectionPlan().methods) {
        signalBus.Sub(method.Type(), to, method);
    }
}

void GeneralInstaller::UnSubscribeSignals(SignalBus& signalBus, InjectedMono& to) const {
    // Must pass the same type, object and method as SubscribeSignals.
    for (const SignalMethod& method : to.GetInjectionPlan().methods) {
        signalBus.UnSub(method.Type(), to, method);
    }
}

} // namespace holdout
