/*
 * Builds small economy stages as JSON text and runs them, so that tests can work with pickups and
 * the backpack without the full game content. The string helpers produce fragments that are joined
 * into one object list; EconomyStage puts the pickup system in front of a test's own objects, adds
 * the templates and starts the stage in its constructor. Afterwards tests reach the hero's
 * backpack and the game controller by object name and move time on with Frames or Seconds. The
 * objects passed in need one named Hero for the backpack and hero helpers to work.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "game/base/signals/AllySignals.h"
#include "game/base/signals/EconomySignals.h"
#include "game/economy/Jeton.h"
#include "game/economy/Resource.h"
#include "game/economy/ResourcesController.h"
#include "game/flow/GameController.h"
#include "tests/game/flow/StageFlowSupport.h"

namespace holdout::economytest {

using stagetest::RunningStage;
using stagetest::StageContent;
using stagetest::SystemObject;

// Built once and shared by reference. The bodies are kinematic and ignore gravity, so a pickup
// stays at the height a test gives it.
inline const std::vector<std::string>& PickupTemplates() {
    static const std::vector<std::string> templates = {
        R"({"name": "Resource", "object": {"name": "Resource", "components": [
            {"type": "RigidBody", "fields": {"isKinematic": true, "useGravity": false}},
            {"type": "SphereCollider", "fields": {"radius": 0.3, "isTrigger": true}}, {"type": "Resource"}]}})",
        R"({"name": "Jeton", "object": {"name": "Jeton", "components": [
            {"type": "RigidBody", "fields": {"isKinematic": true, "useGravity": false}},
            {"type": "SphereCollider", "fields": {"radius": 0.3, "isTrigger": true}}, {"type": "Jeton"}]}})"};
    return templates;
}

// A stand-in hero at `position`: a kinematic body, a solid capsule and the backpack with `backpackFields`;
// `extraComponents` and `children` go on it as written.
inline std::string Hero(const std::string& position = "[0, 0, 0]", const std::string& backpackFields = "{}",
                        const std::string& extraComponents = "", const std::string& children = "[]") {
    // extraComponents is pasted straight after the last component, so text that isn't empty has to
    // begin with a comma. children replaces the whole array and needs its own brackets.
    return R"({"id": "hero", "name": "Hero", "tag": "Player", "position": )" + position + R"(, "components": [
        {"type": "RigidBody", "fields": {"isKinematic": true, "useGravity": false}},
        {"type": "CapsuleCollider", "fields": {"center": [0, 0.9, 0], "radius": 0.4, "height": 1.8}},
        {"type": "ResourcesController", "fields": )" +
           backpackFields + "}" + extraComponents + R"(], "children": )" + children + "}";
}

// What a hire pad's soldier is made from: the pads are under test here, not the ally.
inline std::string StandInSoldierTemplate() {
    return R"({"name": "StandInSoldier", "object": {"name": "StandInSoldier", "components": []}})";
}
// A bare key and value without outer braces, to be pasted among the fields of a system object.
inline constexpr const char* StandInSoldierPrefabs =
    R"("_aiPrefabs": [{"type": "Soldier", "prefab": "StandInSoldier"}])";

inline std::string PickupSystem() {
    return SystemObject(R"({"_resourcePrefab": "Resource", "_jetonPrefab": "Jeton", )" +
                        std::string(StandInSoldierPrefabs) + "}");
}

// A running stage with the pickup templates and a stand-in hero among `objects`.
struct EconomyStage {
    explicit EconomyStage(const std::string& objects, const std::vector<std::string>& extraTemplates = {})
        : content(PickupSystem() + ", " + objects, Templates(extraTemplates)), stage(content) {
        stage.Start();
    }

    // Static because the constructor calls it before any member exists. It copies the shared list,
    // so a test's extra templates don't leak into other tests.
    static std::vector<std::string> Templates(const std::vector<std::string>& extra) {
        std::vector<std::string> all = PickupTemplates();
        all.push_back(StandInSoldierTemplate());
        all.insert(all.end(), extra.begin(), extra.end());
        return all;
    }

    ResourcesController& Backpack() { return stage.Get<ResourcesController>("Hero"); }
    GameController& Controller() { return stage.Get<GameController>("System"); }
    Transform& HeroTransform() { return Backpack().GetTransform(); }
    // Places the hero directly, with no walking in between.
    void MoveHero(Vec3 position) { HeroTransform().SetPosition(position); }

    // A resource lying at `position`, as an enemy drops it.
    Resource& DropResource(Vec3 position) {
        Resource* resource = Controller().ReturnResource();
        // Throws because gtest's ASSERT macros only work in functions returning void, and this one
        // returns a reference.
        if (resource == nullptr) {
            throw std::runtime_error("no resource from the pool");
        }
        // Position is set last, so the resource lies exactly where the caller asked whatever
        // enabling does to it.
        resource->EnableResource();
        resource->GetTransform().SetPosition(position);
        return *resource;
    }
    Jeton& DropJeton(Vec3 position) {
        Jeton* jeton = Controller().ReturnJeton();
        if (jeton == nullptr) {
            throw std::runtime_error("no jeton from the pool");
        }
        jeton->EnableResource();
        jeton->GetTransform().SetPosition(position);
        return *jeton;
    }

    // Active resources of the scene, in hierarchy order.
    std::vector<Resource*> ActiveResources() { return stage.GetScene().FindObjectsOfType<Resource>(); }

    void Frames(int count) { stage.Frames(count); }
    void Seconds(float seconds) { stage.Seconds(seconds); }

    // Declared before stage, which is constructed from it.
    StageContent content;
    RunningStage stage;
};

} // namespace holdout::economytest
