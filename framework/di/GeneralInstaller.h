#pragma once

#include "framework/di/InjectionTable.h"

namespace holdout {

class InjectedMono;
class SignalBus;

// Applies a behaviour's injection plan: fills its marked fields and (un)subscribes its marked methods.
// Holds nothing; the container owns one.
class GeneralInstaller {
public:
    // Fills the marked fields of `to` from the registry `injection` and from the scene.
    void Inject(InjectedMono& to, const InjectionRegistry& injection) const;
    // Subscribes (to, method) for every `Sub` method, under the type of the method's parameter.
    void SubscribeSignals(SignalBus& signalBus, InjectedMono& to) const;
    // Removes every subscription of the same (to, method) pairs.
    void UnSubscribeSignals(SignalBus& signalBus, InjectedMono& to) const;
};

} // namespace holdout
