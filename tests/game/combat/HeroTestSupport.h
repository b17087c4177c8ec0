/*
 * Builds a small, fully controlled stage for the hero tests. The fixture constructor loads the
 * hero's animation controller, sets up the engine with an in-memory preference store, then creates
 * the system object and the joystick; a test calls BuildHero when it is ready for a hero. From
 * there a test acts through the stick or the signal bus, advances time with Frames or Seconds, and
 * reads the result from HeroParts, from recorded signals or from the preferences. The preference
 * store and the catalogues are in place before the save system is created and given them.
 */
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/GameComposition.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/content/AssetRegistry.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentDatabase.h"
#include "engine/content/ContentError.h"
#include "engine/content/ContentFiles.h"
#include "engine/content/EngineComponentTypes.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/ui/Joystick.h"
#include "framework/di/MonoDI.h"
#include "framework/signals/SignalBus.h"
#include "framework/waits/WaitSystem.h"
#include "game/combat/AnimatorHandler.h"
#include "game/combat/HealthBar.h"
#include "game/combat/MovementHandler.h"
#include "game/combat/PlayerController.h"
#include "game/economy/ResourcesController.h"
#include "game/meta/AllItems.h"
#include "game/meta/InventoryItem.h"
#include "game/meta/SaveSystem.h"
#include "game/meta/SkinData.h"
#include "game/meta/SkinItem.h"
#include "game/meta/SkinsConfig.h"
#include "tests/game/allies/DefenceTestSupport.h"

namespace holdout::herotest {

// Owns subscriptions made with callbacks.
class SignalListener final : public Behaviour {};

// Every record of one signal type fired while the test runs.
template <typename T> struct Recorded {
    std::vector<T> records;
    std::size_t Count() const { return records.size(); }
};

// The hero as the fixture built it.
struct HeroParts {
    // The pointers do not own anything: the scene holds the objects, so they dangle once the hero
    // is destroyed. The backpack stays null unless HeroOptions asks for one.
    GameObject* object = nullptr;
    PlayerController* controller = nullptr;
    MovementHandler* movement = nullptr;
    AnimatorHandler* animation = nullptr;
    RigidBody* body = nullptr;
    Animator* animator = nullptr;
    HealthBar* bar = nullptr;
    ResourcesController* backpack = nullptr;
    std::vector<GameObject*> skins;
};

// Defaults suit most tests, and designated initialisers change single values, as in
// BuildHero({.moveSpeed = 150.0f}). The order of skinIds is also the order of HeroParts::skins.
struct HeroOptions {
    float health = 100.0f;
    float moveSpeed = 200.0f;
    std::vector<int> skinIds{0, 1, 2};
    bool backpack = false;
};

// One stage scene in miniature: the system object (container, waits, save system with a small item and
// skin catalogue), a joystick the test drives, and the hero built in code the way content builds it.
// Frames are one physics step long, so every frame runs exactly one physics tick.
class HeroFixture : public ::testing::Test {
protected:
    static constexpr float Frame = 0.02f;
    // Skin 1 and 2 have stats; skin 0 has none, as the default skin.
    static constexpr int ItemId = 501;

    HeroFixture() {
        // Comes first because it throws on content errors, which stops the test before any scene
        // is set up.
        LoadController();
        engine.SetPreferences(std::make_unique<MemoryPreferenceStore>());
        engine.AddSystem(std::make_unique<PhysicsWorld>(), {FramePhase::Physics, FramePhase::Contacts});
        engine.AddSystem(std::make_unique<AnimationSystem>(), {FramePhase::Animation});
        engine.AddInputSource(keys);
        scene = &engine.LoadEmptyScene();
        BuildCatalogues();
        GameObject& system = scene->CreateGameObject("System");
        system.AddComponent<MonoDI>();
        waits = &system.AddComponent<WaitSystem>();
        save = &system.AddComponent<SaveSystem>();
        save->SetCatalogues(AssetRef<AllItems>(&allItems, "test.items"), AssetRef<SkinsConfig>(&skins, "test.skins"));
        GameObject& stick = scene->CreateGameObject("Joystick");
        joystick = &stick.AddComponent<Joystick>();
        // With keyboard control off, the axes come from the Stick helper alone.
        joystick->SetKeyboardControl(false);
    }

    SignalBus& Bus() { return MonoDI::Instance(*scene)->GetSignalBus(); }

    // Collects only what is fired after the call, so record before triggering. The callback holds
    // its own shared pointer, which keeps the list alive for the subscription even if the test
    // drops its copy. One listener object is created on first use and owns the subscriptions of
    // all recorded types.
    template <typename T> std::shared_ptr<Recorded<T>> Record() {
        auto recorded = std::make_shared<Recorded<T>>();
        if (listener == nullptr) {
            listener = &scene->CreateGameObject("Listener").AddComponent<SignalListener>();
        }
        Bus().Sub<T>(*listener, std::function<void(T)>([recorded](T record) { recorded->records.push_back(record); }));
        return recorded;
    }

    // The hero, awake and one frame past its start (so it listens to the joystick).
    HeroParts BuildHero(const HeroOptions& options = {}) {
        HeroParts parts;
        // The hero and its children stay under construction while their components are added and
        // configured. FinishConstruction is given only the root, after the last setting, so the
        // components do not wake half configured.
        GameObject& go = scene->CreateUnderConstruction("Hero", nullptr);
        go.SetTag("Player");
        parts.object = &go;
        parts.body = &go.AddComponent<RigidBody>();
        parts.body->SetUseGravity(false);
        parts.body->SetFreezeRotation(true);
        auto& capsule = go.AddComponent<CapsuleCollider>();
        capsule.SetCenter(Vec3(0.0f, 0.9f, 0.0f));
        capsule.SetRadius(0.4f);
        capsule.SetHeight(1.8f);
        parts.animator = &go.AddComponent<Animator>();
        parts.animator->SetController(controller.FindAssetRef<AnimatorController>("animator.hero"));
        GameObject& bar = scene->CreateUnderConstruction("HealthBar", &go.GetTransform());
        parts.bar = &bar.AddComponent<HealthBar>();
        for (int id : options.skinIds) {
            GameObject& skin = scene->CreateUnderConstruction("Skin" + std::to_string(id), &go.GetTransform());
            skin.AddComponent<SkinItem>().ID = id;
            parts.skins.push_back(&skin);
        }
        if (options.backpack) {
            parts.backpack = &go.AddComponent<ResourcesController>();
        }
        parts.controller = &go.AddComponent<PlayerController>();
        parts.controller->SetInitialHealth(options.health);
        parts.controller->SetHealthBar(parts.bar);
        parts.movement = &go.AddComponent<MovementHandler>();
        parts.movement->SetMoveSpeed(options.moveSpeed);
        parts.animation = &go.AddComponent<AnimatorHandler>();
        scene->FinishConstruction({&go});
        Frames(3);
        return parts;
    }

    // Holds the stick at `axes` (pressed) or lets it go.
    void Stick(Vec2 axes, bool pressed = true) { joystick->SetAxes(axes, pressed); }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            engine.Step(Frame);
        }
    }
    // Adding one half rounds to the nearest frame, so a quotient that lands just below a whole
    // number is not cut down: 0.9 seconds gives 45 frames, not 44.
    void Seconds(float seconds) { Frames(static_cast<int>(seconds / Frame + 0.5f)); }

    // Gives one flag per skin in creation order; with skins 0, 1 and 2 and only skin 1 active, the
    // result is false, true, false.
    static std::vector<bool> Shown(const HeroParts& hero) {
        std::vector<bool> shown;
        for (const GameObject* skin : hero.skins) {
            shown.push_back(skin->ActiveSelf());
        }
        return shown;
    }
    std::string StoredSkins() const { return engine.GetPreferences().GetString(SaveSystem::SkinsKey); }
    // Writes the raw text under the save system's own key, so a test can plant any stored state,
    // including malformed text, without going through the save system.
    void StoreSkins(const std::string& json) { engine.GetPreferences().SetString(SaveSystem::SkinsKey, json); }
    void StoreItems(const std::string& json) { engine.GetPreferences().SetString(SaveSystem::ItemsKey, json); }

    Engine engine;
    Scene* scene = nullptr;
    WaitSystem* waits = nullptr;
    SaveSystem* save = nullptr;
    Joystick* joystick = nullptr;
    SignalListener* listener = nullptr;
    defencetest::KeyPresser keys;

    // The catalogue: skins 0 (no stats), 1 and 2; one item with two stages.
    std::array<SkinData, 3> skinStats{SkinData{}, SkinData{.Health = 10, .Damage = 2, .Speed = 5, .Armour = 1},
                                      SkinData{.Health = 25, .Damage = 0, .Speed = 4, .Armour = 5}};
    SkinsConfig skins;
    InventoryItem item;
    AllItems allItems;

private:
    // Loads just the hero's animation asset instead of the whole content folder. Both registries
    // are filled before they are handed to the loader. Errors are thrown, since a gtest ASSERT
    // would only leave this helper and let the constructor carry on.
    void LoadController() {
        std::vector<ContentError> errors;
        ContentFiles files;
        const std::filesystem::path file = ResolveContentFolder({}) / "assets/animation/Hero.json";
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        files.assets.push_back(ContentFile{.path = file.string(), .text = text.str()});
        RegisterEngineComponents(components);
        RegisterEngineAssets(assets);
        errors = controller.LoadFromMemory(files, components, assets);
        if (!errors.empty()) {
            throw std::runtime_error("content errors:\n" + FormatContentErrors(errors));
        }
    }

    // Call once, as it appends to the lists. A skin's ID is its index in skinStats, and the
    // references point into members of the fixture, so those arrays must not be moved or replaced
    // while a hero is in use.
    void BuildCatalogues() {
        for (int id = 0; id < static_cast<int>(skinStats.size()); ++id) {
            Skin skin;
            skin.ID = id;
            skin.Name = "Skin" + std::to_string(id);
            skin.ItemData = AssetRef<SkinData>(&skinStats[static_cast<std::size_t>(id)], "test.skin");
            skins.skins.push_back(skin);
        }
        item.ID = ItemId;
        item.Name = "Test Jacket";
        item.itemType = ItemType::Jacket;
        // The costs differ so that a test can tell the stages apart: the first costs 100 to
        // upgrade, the last costs 0.
        item.itemData = {ItemData{.Health = 10, .Damage = 3, .Speed = 6, .Armour = 2, .UpgradeCost = 100},
                         ItemData{.Health = 15, .Damage = 4, .Speed = 8, .Armour = 3, .UpgradeCost = 0}};
        allItems.allItems.push_back(Item{.ItemData = &item});
    }

    ComponentRegistry components;
    AssetRegistry assets;
    ContentDatabase controller;
};

} // namespace holdout::herotest
