#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "framework/di/GeneralInstaller.h"
#include "framework/di/InjectionTable.h"
#include "framework/signals/SignalBus.h"

namespace holdout {

class InjectedMono;
class Scene;

// The scene's injection container, on the system object. Its registry is, in order: every behaviour
// on the system object and its active descendants, every SingleMono on the active objects of the
// scene (root by root), and last the scene's signal bus, which the container owns.
//
// Behaviours that wake before the container's first frame wait in a list; the container's Start runs
// the start pass over them. Because everything present at load wakes before any Start runs, the pass
// sees the whole scene awake.
class MonoDI final : public Behaviour {
public:
    MonoDI() = default;
    ~MonoDI() override;
    MonoDI(const MonoDI&) = delete;
    MonoDI& operator=(const MonoDI&) = delete;

    // The container of that scene, found on first use and then kept (as a checked handle, by the
    // engine) until it is destroyed; null in a scene without one. The first lookup builds the registry.
    static MonoDI* Instance(Scene& scene);

    // Injects and subscribes one waking behaviour, then either queues it for the start pass or, once
    // the pass has run, runs its OnSyncStart, OnSyncAfterStart and last-call routine at once.
    void FixDependencies(InjectedMono& injectedMono);
    // Removes the behaviour's `Sub` subscriptions.
    void ClearObject(InjectedMono& injectedMono);
    // Removes every subscription of the bus.
    void ClearAll();

    SignalBus& GetSignalBus() { return _signal; }
    const InjectionRegistry& Registry() const { return _toInject; }
    bool WasStart() const { return _wasStart; }

    // The start pass.
    void Start() override;

private:
    friend class ContainerLocator;

    // Builds the registry; only the first call does anything.
    void Init();
    static void StartNow(InjectedMono& injectedMono);

    InjectionRegistry _toInject;
    GeneralInstaller _generalInstaller;
    std::vector<Ref<InjectedMono>> _injectOnStart;
    bool _wasStart = false;
    bool _initialised = false;
    SignalBus _signal;
};

} // namespace holdout
