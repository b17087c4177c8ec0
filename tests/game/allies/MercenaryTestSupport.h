#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/GameComposition.h"
#include "engine/content/ContentError.h"
#include "engine/content/ContentFiles.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "framework/di/MonoDI.h"
#include "framework/signals/SignalBus.h"
#include "game/allies/Mercenary.h"
#include "game/allies/MercenaryAttack.h"
#include "game/allies/MercenaryPatrol.h"
#include "game/allies/MercenaryRegistration.h"
#include "game/base/signals/AllySignals.h"
#include "tests/game/allies/DefenceTestSupport.h"
#include "tests/game/combat/CombatTestSupport.h"

namespace holdout::mercenarytest {

using combattest::EnemyDouble;
using combattest::RecordingWeapon;

// Lets a test hear signals through the scene's bus.
class Listener final : public Behaviour {};

// A soldier like the shipped one but armed with a recording rifle (damage 10, recoil 0.5) and a search
// reach of 30, so a test sees every shot it takes.
inline const char* TestSoldierTemplate = R"({"name": "TestSoldier", "object": {"name": "TestSoldier", "tag": "Ally",
    "components": [
        {"type": "NavAgent", "fields": {"speed": 4, "acceleration": 20, "radius": 0.35}},
        {"type": "RigidBody", "fields": {"isKinematic": true, "useGravity": false}},
        {"type": "CapsuleCollider", "fields": {"center": [0, 0.9, 0], "radius": 0.35, "height": 1.8}},
        {"type": "Animator", "fields": {"controller": "animator.soldier"}},
        {"type": "Mercenary", "fields": {"_maxHealth": 80, "_data": "mercenary.test", "_weaponParent": "mount",
            "_healthBar": "bar", "_range": "range"}}],
    "children": [
        {"id": "bar", "name": "HealthBar", "components": [{"type": "HealthBar"}]},
        {"id": "range", "name": "Range", "components": [
            {"type": "SphereCollider", "enabled": false, "fields": {"isTrigger": true, "radius": 30}}]},
        {"id": "mount", "name": "WeaponMount", "position": [0.3, 1.2, 0.35]}]}})";

inline const char* RecorderRifleTemplate = R"({"name": "RecorderRifle", "object": {"name": "RecorderRifle",
    "components": [{"type": "RecordingWeapon", "fields": {"_damage": 10, "_recoil": 0.5, "_weaponType": "AK47",
        "_bullet": "Bullet"}}]}})";

inline const char* TestAssets = R"({"assets": [
    {"type": "MercenaryData", "id": "mercenary.test", "fields": {"Weapon": "RecorderRifle"}}]})";

// A 100 x 100 field with a navmesh round the defended point at the origin, the system object (container,
// waits, the shared routine runner, a game controller hiring `TestSoldier`s -- or the shipped `Soldier`
// with `shipped`) and the game's own templates and assets. Soldiers and enemies are added by the tests.
class MercenaryFixture : public ::testing::Test {
protected:
    static constexpr float Frame = 1.0f / 60.0f;

    explicit MercenaryFixture(bool shipped = false) : engine(EngineConfig{.seed = 5}) {
        // Until the game's type list names the soldier types, register them here.
        if (game.components.Find("Mercenary") == nullptr) {
            RegisterMercenaryTypes(game.components, game.assets);
        }
        game.components.Register<RecordingWeapon>("RecordingWeapon");
        std::vector<ContentError> errors;
        ContentFiles files = ContentFiles::ReadDirectory(ResolveContentFolder({}), errors);
        files.scenes.clear();
        files.scenes.push_back({"content/scenes/Field.json", FieldScene(shipped ? "Soldier" : "TestSoldier"), false});
        files.templates.push_back({"content/templates/TestSoldier.json", TestSoldierTemplate, false});
        files.templates.push_back({"content/templates/RecorderRifle.json", RecorderRifleTemplate, false});
        files.assets.push_back({"content/assets/TestMercenary.json", TestAssets, false});
        if (errors.empty()) {
            errors = game.content.LoadFromMemory(files, game.components, game.assets);
        }
        if (!errors.empty()) {
            throw std::runtime_error("content errors:\n" + FormatContentErrors(errors));
        }
        engine.SetPreferences(std::make_unique<MemoryPreferenceStore>());
        AddStandardSystems(engine, game.settings);
        engine.AddInputSource(keys);
        engine.SetSceneSource(game.content);
        engine.LoadScene(0);
        Frames(2);
    }

    static std::string FieldScene(const std::string& soldierTemplate) {
        return R"({"name": "Field", "objects": [
            {"id": "system", "name": "System", "components": [{"type": "MonoDI"}, {"type": "WaitSystem"},
                {"type": "CoroutineHelper"},
                {"type": "GameController", "fields": {"_stagesInfo": [{"TargetPos": "house"}],
                    "_aiPrefabs": [{"type": "Soldier", "prefab": ")" +
               soldierTemplate + R"("}]}}]},
            {"id": "house", "name": "House"},
            {"id": "ground", "name": "Ground", "components": [
                {"type": "NavSurface", "fields": {"size": [100, 100]}},
                {"type": "BoxCollider", "fields": {"center": [0, -0.5, 0], "size": [100, 1, 100]}}]}]})";
    }

    Scene& ActiveScene() { return engine.GetActiveScene(); }
    SignalBus& Bus() { return MonoDI::Instance(ActiveScene())->GetSignalBus(); }
    Behaviour& Probe() {
        if (!_probe) {
            _probe = &ActiveScene().CreateGameObject("Listener").AddComponent<Listener>();
        }
        return *_probe.Get();
    }
    // Counts every `Signal` fired from now on.
    template <typename Signal> std::shared_ptr<int> Count() {
        auto count = std::make_shared<int>(0);
        Bus().Sub<Signal>(Probe(), [count](Signal) { ++*count; });
        return count;
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            engine.Step(Frame);
        }
    }
    void Seconds(float seconds) { Frames(static_cast<int>(seconds / Frame + 0.5f)); }
    // Steps frames until `done` holds after one, for at most `maxSeconds`; whether it came true.
    bool RunUntil(const std::function<bool()>& done, float maxSeconds) {
        for (int i = 0; i < static_cast<int>(maxSeconds / Frame); ++i) {
            engine.Step(Frame);
            if (done()) {
                return true;
            }
        }
        return false;
    }

    // Hires `count` soldiers at `position` as a paid hire pad does, and lets them arm themselves.
    std::vector<Mercenary*> Hire(int count = 1, Vec3 position = Vec3(0.0f)) {
        const std::size_t before = ActiveScene().FindObjectsOfType<Mercenary>().size();
        Bus().Fire(CreateSoldiers{.count = count, .type = AIType::Soldier, .instantiatePosition = position});
        Frames(2);
        std::vector<Mercenary*> all = ActiveScene().FindObjectsOfType<Mercenary>();
        return {all.begin() + static_cast<std::ptrdiff_t>(before), all.end()};
    }
    // One soldier, past its spawn invincibility.
    Mercenary& Vulnerable(Vec3 position = Vec3(0.0f)) {
        Mercenary& soldier = *Hire(1, position).at(0);
        Seconds(Mercenary::SpawnInvincibleSeconds + 0.1f);
        return soldier;
    }

    static MercenaryAttack* Attacking(const Mercenary& soldier) {
        return dynamic_cast<MercenaryAttack*>(soldier.CurrentState());
    }
    static RecordingWeapon& Rifle(const Mercenary& soldier) {
        auto* rifle = dynamic_cast<RecordingWeapon*>(soldier.GetWeapon());
        if (rifle == nullptr) {
            throw std::runtime_error("the soldier carries no recording rifle");
        }
        return *rifle;
    }

    // An enemy standing at `position` (a solid box tagged "Enemy").
    EnemyDouble& Enemy(Vec3 position, bool died = false) {
        GameObject& go = ActiveScene().CreateGameObject("Zombie");
        go.SetTag("Enemy");
        go.GetTransform().SetPosition(position);
        auto& box = go.AddComponent<BoxCollider>();
        box.SetCenter(Vec3(0.0f, 1.0f, 0.0f));
        box.SetSize(Vec3(1.0f, 2.0f, 1.0f));
        auto& enemy = go.AddComponent<EnemyDouble>();
        enemy.died = died;
        engine.GetSystem<PhysicsWorld>()->SyncTransforms();
        return enemy;
    }

    GameComposition game;
    Engine engine;
    defencetest::KeyPresser keys;

private:
    Ref<Listener> _probe;
};

} // namespace holdout::mercenarytest
