#pragma once

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "framework/di/MonoDI.h"

namespace holdout::testing {

// Builds a scene the way content loading does: every object is put together silently, then the whole
// tree wakes in hierarchy order. Objects made after Load() are "created during play".
class LoadedScene {
public:
    GameObject& Object(const std::string& name, GameObject* parent = nullptr, bool active = true) {
        GameObject& object = loaded ? scene.CreateGameObject(name, parent ? &parent->GetTransform() : nullptr)
                                    : scene.CreateUnderConstruction(name, parent ? &parent->GetTransform() : nullptr);
        object.SetActive(active);
        if (parent == nullptr && !loaded) {
            _roots.push_back(&object);
        }
        return object;
    }
    // The usual system object: a root carrying the container.
    GameObject& System() {
        GameObject& system = Object("System");
        system.AddComponent<MonoDI>();
        return system;
    }
    void Load() {
        scene.FinishConstruction(_roots);
        _roots.clear();
        loaded = true;
    }
    void Frame() { engine.Step(1.0f / 60.0f); }
    MonoDI& Container() { return *MonoDI::Instance(scene); }

    Engine engine;
    Scene& scene = engine.LoadEmptyScene();
    bool loaded = false;

private:
    std::vector<GameObject*> _roots;
};

} // namespace holdout::testing
