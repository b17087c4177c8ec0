#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "app/GameComposition.h"
#include "engine/content/ContentFiles.h"
#include "engine/core/Behaviour.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "framework/signals/SignalBus.h"
#include "game/enemies/Enemy.h"
#include "tests/game/flow/FlowTestSupport.h"

namespace holdout::stagetest {

// A bare enemy template: an Enemy that comes alive as soon as it is woken, nothing else.
inline std::string EnemyTemplate(const std::string& name, const std::string& type, bool withBody = false) {
    return R"({"name": ")" + name + R"(", "object": {"name": ")" + name + R"(", "tag": "Enemy", "components": [)" +
           (withBody ? R"({"type": "RigidBody", "fields": {"isKinematic": true}}, )" : "") +
           R"({"type": "Enemy", "fields": {"_type": ")" + type + R"(", "_enablingDelay": 0, "_damage": 1,
               "_damageRange": 1, "_health": 100, "_checkTargetsRange": 5, "_attackDelay": 1}}]}})";
}

// The system object of a stage: the container, the delayed calls, and the game controller with
// `controllerFields`.
inline std::string SystemObject(const std::string& controllerFields = "{}") {
    return R"({"id": "system", "name": "System", "components": [{"type": "MonoDI"}, {"type": "WaitSystem"},
        {"type": "GameController", "fields": )" +
           controllerFields + "}]}";
}

// A game whose third scene (build index 2, stage number 0) is a stage made of `objects`, built with the
// game's real types; the two scenes before it are empty.
class StageContent {
public:
    explicit StageContent(const std::string& objects, const std::vector<std::string>& templates = {},
                          const std::vector<std::string>& assets = {}) {
        ContentFiles files;
        files.scenes.push_back({"content/scenes/Boot.json", R"({"name": "Boot", "objects": []})", false});
        files.scenes.push_back({"content/scenes/Menu.json", R"({"name": "Menu", "objects": []})", false});
        files.scenes.push_back(
            {"content/scenes/Stage.json", R"({"name": "Stage", "objects": [)" + objects + "]}", false});
        for (std::size_t i = 0; i < templates.size(); ++i) {
            files.templates.push_back({"content/templates/t" + std::to_string(i) + ".json", templates[i], false});
        }
        for (std::size_t i = 0; i < assets.size(); ++i) {
            files.assets.push_back({"content/assets/a" + std::to_string(i) + ".json", assets[i], false});
        }
        const auto errors = _game.content.LoadFromMemory(files, _game.components, _game.assets);
        if (!errors.empty()) {
            throw std::runtime_error("content errors:\n" + FormatContentErrors(errors));
        }
    }
    ISceneSource& Scenes() { return _game.content; }
    const ContentDatabase& Content() const { return _game.content; }

private:
    GameComposition _game;
};

// Lets a test hear signals through the stage's bus.
class Listener final : public Behaviour {};

// The stage running in an engine composed like the game's.
class RunningStage {
public:
    explicit RunningStage(StageContent& content) : _launch(content.Scenes(), _saves) {}
    RunningStage(StageContent& content, IPreferenceStore& saves) : _launch(content.Scenes(), saves) {}

    // Loads the stage and lets its start pass run.
    void Start() {
        _launch.engine.LoadScene(2);
        _launch.Frames(1);
        if (!_launch.engine.HasActiveScene() || _launch.ActiveIndex() != 2) {
            throw std::runtime_error("the stage did not load");
        }
    }

    template <typename T> T& Get(const std::string& path) {
        T* component = _launch.Object(path).GetComponent<T>();
        if (component == nullptr) {
            throw std::runtime_error("no such component on '" + path + "'");
        }
        return *component;
    }
    template <typename Signal> void Fire(Signal signal) { _launch.Bus().Fire(std::move(signal)); }
    // Counts every `Signal` fired from now on.
    template <typename Signal> std::shared_ptr<int> Count() {
        auto count = std::make_shared<int>(0);
        _launch.Bus().Sub<Signal>(Probe(), [count](Signal) { ++*count; });
        return count;
    }
    // The live enemies of the scene, in hierarchy order.
    std::vector<Enemy*> Enemies() { return _launch.ActiveScene().FindObjectsOfType<Enemy>(); }

    void Frames(int count) { _launch.Frames(count); }
    void Seconds(float seconds) { _launch.Seconds(seconds); }
    flowtest::Launch& Launch() { return _launch; }
    Engine& GetEngine() { return _launch.engine; }
    Scene& GetScene() { return _launch.ActiveScene(); }
    IPreferenceStore& Saves() { return _launch.engine.GetPreferences(); }

private:
    Behaviour& Probe() {
        if (!_probe) {
            _probe = &_launch.ActiveScene().CreateGameObject("Listener").AddComponent<Listener>();
        }
        return *_probe.Get();
    }

    MemoryPreferenceStore _saves;
    flowtest::Launch _launch;
    Ref<Listener> _probe;
};

} // namespace holdout::stagetest
