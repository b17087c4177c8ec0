#pragma once

#include "engine/core/IEngineSystem.h"
#include "engine/core/Object.h"

namespace holdout {

class Engine;
class MonoDI;
class Scene;

// Remembers the container of the running scene for MonoDI::Instance. It lives on the engine, not in a
// static, so two engines (tests run several) never see each other's scenes; it holds the container
// through a checked handle, so once the scene goes the handle reads empty and the next scene's
// container is looked up afresh. Finding it by a scene scan on every wake would make waking a
// scene quadratic in its size.
class ContainerLocator final : public IEngineSystem {
public:
    // The engine's locator, added (stepped in no phase) the first time it is asked for.
    static ContainerLocator& For(Engine& engine);

    MonoDI* Find(Scene& scene);

    void Step(FramePhase /*phase*/, float /*deltaTime*/) override {}
    void OnSceneLoaded(Scene& scene) override;
    void OnSceneUnloading(Scene& scene) override;

private:
    Ref<MonoDI> _instance;
    // While a scene unloads, its container (once destroyed) is not searched for again by every
    // behaviour that is destroyed after it.
    const Scene* _unloading = nullptr;
};

} // namespace holdout
