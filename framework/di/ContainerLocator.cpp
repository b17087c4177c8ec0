/*
 * Caches one container per engine. Find answers from the cache while it belongs to the requested
 * scene, otherwise scans and initialises what it finds; the scene callbacks reset that state.
 */
#include "framework/di/ContainerLocator.h"

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "framework/di/MonoDI.h"

namespace holdout {

ContainerLocator& ContainerLocator::For(Engine& engine) {
    if (auto* locator = engine.GetSystem<ContainerLocator>()) {
        return *locator;
    }
    return engine.AddSystem(std::make_unique<ContainerLocator>(), {});
}

MonoDI* ContainerLocator::Find(Scene& scene) {
    if (MonoDI* current = _instance.Get(); current != nullptr && &current->GetScene() == &scene) {
        return current;
    }
    if (_unloading == &scene) {
        return nullptr;
    }
    auto* found = scene.FindObjectOfType<MonoDI>();
    // Stored before Init, so a Find for this scene made during Init returns the cached container
    // instead of starting another scan.
    _instance = found;
    if (found != nullptr) {
        found->Init();
    }
    return found;
}

void ContainerLocator::OnSceneLoaded(Scene& /*scene*/) {
    _unloading = nullptr;
    _instance.Reset();
}

void ContainerLocator::OnSceneUnloading(Scene& scene) {
    _unloading = &scene;
}

} // namespace holdout
