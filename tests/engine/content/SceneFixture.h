#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/AssetRegistry.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentDatabase.h"
#include "engine/core/Engine.h"

namespace holdout::testing {

// Meant for designated initialisers; every member has a default so any of them may be left out.
struct SceneFixtureOptions {
    // Types the scene uses beyond the engine's own (which are always registered).
    std::function<void(ComponentRegistry&)> components{};
    std::function<void(AssetRegistry&)> assets{};
    // JSON texts of template files and asset files.
    std::vector<std::string> templates{};
    std::vector<std::string> assetFiles{};
    float frameSeconds = 1.0f / 60.0f;
    EngineConfig engine{};
};

// Content files in memory, named the way the game names them ("content/scenes/Test.json",
// "content/templates/<name>.json", "content/assets/test<n>.json").
ContentFiles MemoryContent(std::string sceneJson, const std::vector<std::string>& templates = {},
                           const std::vector<std::string>& assetFiles = {});

// One scene built from JSON in memory exactly as the game builds it from files, in an engine with an
// in-memory preference store, stepped with a fixed frame time:
//
//     SceneFixture f(R"({"name": "T", "objects": [...]})", {.components = RegisterMyTypes});
//     f.Step(10);
//     auto& gun = f.Get<Gun>("Hero/Gun");
//
// Content errors throw (failing the test with every error listed), as does finding what is not there.
class SceneFixture {
public:
    explicit SceneFixture(std::string sceneJson, SceneFixtureOptions options = {});
    SceneFixture(const SceneFixture&) = delete;
    SceneFixture& operator=(const SceneFixture&) = delete;

    void Step(int frames = 1);
    // Runs frames until `seconds` of frame time have passed.
    void StepSeconds(float seconds);

    GameObject& Find(std::string_view path) const;
    GameObject* TryFind(std::string_view path) const { return _engine.GetActiveScene().Find(path); }
    template <typename T> T& Get(std::string_view path) const {
        T* component = Find(path).GetComponent<T>();
        if (component == nullptr) {
            throw std::runtime_error("object '" + std::string(path) + "' has no such component");
        }
        return *component;
    }

    GameObject& Instantiate(std::string_view templateName, Vec3 position = Vec3(0.0f),
                            Quat rotation = Quat(1.0f, 0.0f, 0.0f, 0.0f), Transform* parent = nullptr);

    Engine& GetEngine() { return _engine; }
    Scene& GetScene() const { return _engine.GetActiveScene(); }
    const ContentDatabase& Content() const { return _content; }
    float FrameSeconds() const { return _frameSeconds; }

private:
    // Declared in this order so the engine (and the scene's OnDestroy calls) goes first.
    ComponentRegistry _components;
    AssetRegistry _assets;
    ContentDatabase _content;
    Engine _engine;
    float _frameSeconds;
};

} // namespace holdout::testing
