/*
 * Builds one scene's registry of injectable objects, hands it to each waking behaviour and runs
 * that behaviour's start steps. FixDependencies is the way in: it makes sure the registry exists,
 * injects, subscribes, and then lets _wasStart decide between queueing and starting. Start drains
 * the queue and flips that flag. Each start step runs through Guarded, so an exception from one
 * behaviour does not stop the others.
 */
#include "framework/di/MonoDI.h"

#include <exception>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "framework/di/ContainerLocator.h"
#include "framework/di/InjectedMono.h"
#include "framework/di/SingleMono.h"

namespace holdout {
namespace {

// One behaviour's failing step is logged and the protocol goes on with the next step and the next
// behaviour, as the engine does for its own callbacks.
template <typename F> void Guarded(InjectedMono& behaviour, const char* step, F&& call) {
    try {
        call();
    } catch (...) {
        Log::Exception(fmt::format("{} of {} on '{}'", step, behaviour.TypeName(), behaviour.GetGameObject().Name()),
                       std::current_exception());
    }
}

} // namespace

MonoDI::~MonoDI() = default;

MonoDI* MonoDI::Instance(Scene& scene) {
    return ContainerLocator::For(scene.GetEngine()).Find(scene);
}

void MonoDI::Init() {
    if (_initialised) {
        return;
    }
    _initialised = true;
    const GameObject& own = GetGameObject();
    for (Behaviour* service : own.GetComponentsInChildren<Behaviour>(false)) {
        _toInject.emplace_back(service);
    }
    // This only reports the mistake: the loop above has already registered the behaviour, and it
    // stays registered.
    if (const SingleMono* misplaced = own.GetComponentInChildren<SingleMono>(false)) {
        Log::Error("{} on '{}' is a SingleMono under the system object: a SingleMono must not be put on the System "
                   "template, use a plain behaviour there",
                   misplaced->TypeName(), misplaced->GetGameObject().Name());
    }
    for (const Transform* root : GetScene().Roots()) {
        for (SingleMono* single : root->GetGameObject().GetComponentsInChildren<SingleMono>(false)) {
            _toInject.emplace_back(single);
        }
    }
    _toInject.emplace_back(&_signal);
}

void MonoDI::FixDependencies(InjectedMono& injectedMono) {
    // Injection reads _toInject, so the registry has to be built before the first behaviour is
    // served.
    Init();
    _generalInstaller.Inject(injectedMono, _toInject);
    _generalInstaller.SubscribeSignals(_signal, injectedMono);
    if (!_wasStart) {
        _injectOnStart.emplace_back(&injectedMono);
        return;
    }
    StartNow(injectedMono);
}

void MonoDI::StartNow(InjectedMono& injectedMono) {
    // OnSyncStart may destroy the behaviour; the handle then reads empty and the second step is
    // skipped.
    Ref<InjectedMono> alive(&injectedMono);
    Guarded(injectedMono, "OnSyncStart", [&] { injectedMono.OnSyncStart(); });
    if (alive) {
        Guarded(injectedMono, "OnSyncAfterStart", [&] { injectedMono.OnSyncStartInternal(); });
    }
}

void MonoDI::Start() {
    if (_wasStart) {
        return;
    }
    Init();
    // Walk a copy: a behaviour woken by the pass itself lands in _injectOnStart and is started after it.
    std::vector<Ref<InjectedMono>> present;
    present.swap(_injectOnStart);
    for (const Ref<InjectedMono>& ref : present) {
        if (InjectedMono* behaviour = ref.Get()) {
            Guarded(*behaviour, "OnSyncStart", [&] { behaviour->OnSyncStart(); });
        }
    }
    // A separate loop, so the whole batch finishes OnSyncStart first: with A and B queued the
    // order is A start, B start, A after, B after. The handles are checked again because the first
    // loop may have destroyed some behaviours.
    for (const Ref<InjectedMono>& ref : present) {
        if (InjectedMono* behaviour = ref.Get()) {
            Guarded(*behaviour, "OnSyncAfterStart", [&] { behaviour->OnSyncStartInternal(); });
        }
    }
    // Set only after both loops; set earlier, a behaviour waking during them would start ahead of
    // the rest of the batch.
    _wasStart = true;
    std::vector<Ref<InjectedMono>> wokeDuringPass;
    wokeDuringPass.swap(_injectOnStart);
    for (const Ref<InjectedMono>& ref : wokeDuringPass) {
        if (InjectedMono* behaviour = ref.Get()) {
            StartNow(*behaviour);
        }
    }
}

void MonoDI::ClearObject(InjectedMono& injectedMono) {
    _generalInstaller.UnSubscribeSignals(_signal, injectedMono);
}

void MonoDI::ClearAll() {
    _signal.Clear();
}

} // namespace holdout
