#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/IInputSource.h"
#include "engine/input/Input.h"
#include "engine/nav/NavObstacle.h"
#include "engine/physics/BoxCollider.h"
#include "framework/di/MonoDI.h"
#include "framework/signals/SignalBus.h"
#include "game/allies/ConstructableObject.h"
#include "game/allies/ConstructableObjectsHandler.h"

namespace holdout::defencetest {

// Presses keys in the input phase of the next frame and lets them go in the one after.
class KeyPresser final : public IInputSource {
public:
    void Press(Key key) { _pending.push_back(key); }
    void Feed(Input& input, const InputFrame& /*frame*/) override {
        for (Key key : std::exchange(_held, {})) {
            input.KeyUp(key);
        }
        for (Key key : std::exchange(_pending, {})) {
            input.KeyDown(key);
            _held.push_back(key);
        }
    }

private:
    std::vector<Key> _pending;
    std::vector<Key> _held;
};

// A defence built in code, with the parts content gives it.
struct BuiltDefence {
    ConstructableObject* object = nullptr;
    BoxCollider* collider = nullptr;
    NavObstacle* obstacle = nullptr;
    std::vector<GameObject*> stages; // most damaged look first
};

// One scene with its container; defences are built the way content builds them (editor values set
// while the object is inactive, then it wakes).
class DefenceFixture : public ::testing::Test {
protected:
    static constexpr float Frame = 1.0f / 60.0f;

    DefenceFixture() {
        scene.CreateGameObject("System").AddComponent<MonoDI>();
        engine.AddInputSource(keys);
    }

    SignalBus& Bus() { return MonoDI::Instance(scene)->GetSignalBus(); }

    // A fence (or tower) of `maxHealth` with one stage object per threshold, a blocking box and a cut.
    BuiltDefence Defence(const std::vector<float>& thresholds, float maxHealth = 100.0f,
                         ConstructableObjectType type = ConstructableObjectType::Fence, Vec3 position = Vec3(0.0f),
                         Transform* parent = nullptr, const std::function<void(GameObject&)>& extra = {}) {
        GameObject& go = scene.CreateGameObject(type == ConstructableObjectType::Fence ? "Fence" : "Tower", parent);
        go.SetActive(false);
        go.GetTransform().SetPosition(position);
        BuiltDefence built;
        built.collider = &go.AddComponent<BoxCollider>();
        built.collider->SetSize(Vec3(4.0f, 2.0f, 0.5f));
        built.collider->SetEnabled(false);
        built.obstacle = &go.AddComponent<NavObstacle>();
        built.obstacle->SetSize(Vec3(4.0f, 2.0f, 0.5f));
        built.obstacle->SetCarve(true);
        built.obstacle->SetEnabled(false);
        std::vector<StagePart> stages;
        for (float threshold : thresholds) {
            GameObject& look = scene.CreateGameObject("Stage", &go.GetTransform());
            look.SetActive(false);
            built.stages.push_back(&look);
            stages.push_back(StagePart{._stageObject = &look, ._healthProcent = threshold});
        }
        if (extra) {
            extra(go);
        }
        built.object = &go.AddComponent<ConstructableObject>();
        built.object->SetType(type);
        built.object->SetMaxHealth(maxHealth);
        built.object->SetCollider(built.collider);
        built.object->SetNavObstacle(built.obstacle);
        built.object->SetStages(std::move(stages));
        go.SetActive(true);
        return built;
    }

    // Raises a defence by `points` of building.
    static void Build(ConstructableObject& object, int points) {
        for (int i = 0; i < points; ++i) {
            object.Construct();
        }
    }

    // Which stage objects are shown, most damaged first.
    static std::vector<bool> Shown(const BuiltDefence& defence) {
        std::vector<bool> shown;
        for (const GameObject* stage : defence.stages) {
            shown.push_back(stage->ActiveSelf());
        }
        return shown;
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            engine.Step(Frame);
        }
    }
    void Seconds(float seconds) { Frames(static_cast<int>(seconds / Frame + 0.5f)); }

    Engine engine;
    Scene& scene = engine.LoadEmptyScene();
    KeyPresser keys;
};

} // namespace holdout::defencetest
