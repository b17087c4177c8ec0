#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "app/GameComposition.h"
#include "engine/animation/AimConstraint.h"
#include "engine/content/ContentError.h"
#include "engine/content/ContentFiles.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/input/IInputSource.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "framework/di/MonoDI.h"
#include "framework/signals/SignalBus.h"
#include "game/base/IEnemy.h"
#include "game/combat/AttackHandler.h"
#include "game/combat/CombatRegistration.h"
#include "game/combat/IBullet.h"
#include "game/combat/Missile.h"
#include "game/combat/ShootingModule.h"
#include "game/combat/Weapon.h"

namespace holdout::combattest {

// A projectile that only remembers how it was launched; the test sends it back to its weapon's pool.
class StubBullet final : public Behaviour, public IBullet {
public:
    // One launch as the weapon asked for it. hadBuffs keeps a null list apart from an empty one:
    // both leave buffs empty, but only the null one leaves hadBuffs false.
    struct Flight {
        Vec3 pos{0.0f};
        Vec3 start{0.0f};
        Vec3 forward{0.0f};
        Weapon* weapon = nullptr;
        bool hadBuffs = false;
        std::vector<BuffTypes> buffs;
        int damage = 0;
        std::vector<Vec3> path;
    };

    // start and forward are read from the transform during this call, so they show where the
    // weapon had placed and turned the bullet before launching it. The buffs are copied, so later
    // changes to the weapon's list do not alter the record.
    void Fly(Vec3 pos, Weapon* weapon, const std::vector<BuffTypes>* buffs, int damage,
             std::vector<Vec3> path) override {
        flights.push_back(Flight{.pos = pos,
                                 .start = GetTransform().Position(),
                                 .forward = GetTransform().Forward(),
                                 .weapon = weapon,
                                 .hadBuffs = buffs != nullptr,
                                 .buffs = buffs != nullptr ? *buffs : std::vector<BuffTypes>{},
                                 .damage = damage,
                                 .path = std::move(path)});
        _weapon = weapon;
    }
    // What a spent projectile does: back to the weapon's pool, switched off.
    void Land() {
        // The Ref comes back null once the weapon is destroyed; the bullet is then only switched
        // off and joins no pool.
        if (Weapon* weapon = _weapon.Get()) {
            weapon->AddInPool(*GetGameObject().GetComponent<Missile>());
        }
        GetGameObject().SetActive(false);
    }

    // Grows by one per launch and is not cleared on landing, so a bullet reused from the pool
    // still holds its earlier flights and the newest is at the back.
    std::vector<Flight> flights;

private:
    Ref<Weapon> _weapon;
};

// A weapon that logs each shot with its game time instead of launching anything.
class RecordingWeapon final : public Weapon {
public:
    // Takes over the fields described for Weapon, so the same template text, with _damage, _recoil
    // and the rest, can fill this class too.
    static void Describe(TypeBuilder<RecordingWeapon>& t) { t.Inherit<Weapon>(); }

    struct Shot {
        double time = 0.0;
        IEnemy* enemy = nullptr;
        int damage = 0;
    };
    // The enemy is only noted, not hurt, so it remains a target however many shots are logged. The
    // spacing of the shots can be read from the difference between their times.
    void DamageEnemy(IEnemy* enemy, int damage) override {
        shots.push_back(Shot{GetTime().TimeSinceStart(), enemy, damage});
    }
    std::vector<Shot> shots;
};

// A zombie stand-in: an "Enemy"-tagged object with a solid box, recording the damage it takes.
class EnemyDouble final : public Behaviour, public IEnemy {
public:
    // Damage does not kill: died changes only when SetDied is called or a test writes the field,
    // so a target lasts as long as the test needs it.
    void TakeDamage(int value) override { taken.push_back(value); }
    Transform& EnemyTransform() override { return GetTransform(); }
    bool Died() const override { return died; }
    void SetDied(bool value) override { died = value; }
    bool IsFrozen() const override { return false; }
    void SetIsFrozen(bool /*frozen*/) override {}
    bool IsBoss() const override { return false; }

    bool died = false;
    std::vector<int> taken;
};

// Steps the attack handler once per physics tick, as the PlayerController does.
class TickDriver final : public Behaviour {
public:
    void FixedUpdate() override {
        // Looked up on every tick, so the handler may be added after the driver; until then a tick
        // does nothing.
        if (AttackHandler* handler = GetGameObject().GetComponent<AttackHandler>()) {
            handler->OnUpdate(State::Attack);
        }
    }
};

// Presses keys in the input phase of the next frame and lets them go in the one after.
class KeyPresser final : public IInputSource {
public:
    void Press(Key key) { _pending.push_back(key); }
    void Feed(Input& input, const InputFrame& /*frame*/) override {
        // Releases come before presses. A key queued before frame 1 goes down in frame 1 and up in
        // frame 2; if it is queued again in between, frame 2 lets it go and presses it anew. The
        // exchange empties the member first, so the loop below can refill _held.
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

// A weapon template of `type` for class `component`, firing StubBullets from a muzzle 0.5 ahead.
inline std::string WeaponTemplate(const std::string& name, const std::string& component, const std::string& type,
                                  int damage, float recoil) {
    // The strings are pasted into the JSON unescaped, so they must not hold quotes or backslashes.
    // "_muzzle" refers to the child's id, not its name, and the two must stay the same.
    return R"({"name": ")" + name + R"(", "object": {"name": ")" + name + R"(", "components": [
        {"type": ")" +
           component + R"(", "fields": {"_damage": )" + std::to_string(damage) + R"(, "_recoil": )" +
           std::to_string(recoil) + R"(, "_weaponType": ")" + type +
           R"(", "_muzzle": "muzzle", "_bullet": "StubBullet"}}],
        "children": [{"id": "muzzle", "name": "Muzzle", "position": [0, 0, 0.5]}]}})";
}

// One scene with the system object (container, waits), the engine's physics and tweens, and templates
// for every weapon class (named "Test" + class) and a recording weapon ("Recorder<Type>") per type.
// Everything else is built in code.
class CombatFixture : public ::testing::Test {
protected:
    static constexpr float Frame = 1.0f / 60.0f;

    // The fixed seed makes the engine's random numbers repeat from run to run.
    CombatFixture() : engine(EngineConfig{.seed = 11}) {
        // Until the game's type list names the combat types, register them here.
        if (game.components.Find("AttackHandler") == nullptr) {
            RegisterCombatTypes(game.components, game.assets);
        }
        game.components.Register<StubBullet>("StubBullet", [](TypeBuilder<StubBullet>& /*t*/) {});
        game.components.Register<RecordingWeapon>("RecordingWeapon");
        ContentFiles files;
        files.scenes.push_back({"content/scenes/Arena.json", R"({"name": "Arena", "objects": [
            {"name": "System", "components": [{"type": "MonoDI"}, {"type": "WaitSystem"}]}]})",
                                false});
        files.templates.push_back({"content/templates/StubBullet.json", R"({"name": "StubBullet", "object": {
            "name": "StubBullet", "components": [{"type": "Missile"}, {"type": "StubBullet"}]}})",
                                   false});
        // Pairs of component class and weapon type. The two differ for Turret, which is given the
        // type AK47.
        const std::vector<std::pair<std::string, std::string>> classes = {
            {"Pistol", "Pistol"}, {"AK47", "AK47"},       {"Uzi", "Uzi"},
            {"Turret", "AK47"},   {"HeliGun", "HeliGun"}, {"Shotgun", "Shotgun"},
            {"P90", "P90"},       {"Arbalet", "Arbalet"}, {"GrenadeLauncher", "GrenadeLauncher"}};
        for (const auto& [component, type] : classes) {
            files.templates.push_back({"content/templates/Test" + component + ".json",
                                       WeaponTemplate("Test" + component, component, type, 10, 0.5f), false});
        }
        // HeliGun has no recorder, so asking Template for "RecorderHeliGun" throws.
        for (const char* type : {"Pistol", "AK47", "Uzi", "GrenadeLauncher", "Shotgun", "P90", "Arbalet"}) {
            const std::string name = std::string("Recorder") + type;
            files.templates.push_back({"content/templates/" + name + ".json",
                                       WeaponTemplate(name, "RecordingWeapon", type, 10, 0.5f), false});
        }
        const auto errors = game.content.LoadFromMemory(files, game.components, game.assets);
        // A mistake in the text above stops the test here with all the content errors listed,
        // before any scene is loaded.
        if (!errors.empty()) {
            throw std::runtime_error("content errors:\n" + FormatContentErrors(errors));
        }
        // Preferences live in memory, so nothing saved by one test reaches the next.
        engine.SetPreferences(std::make_unique<MemoryPreferenceStore>());
        AddStandardSystems(engine, game.settings);
        engine.AddInputSource(keys);
        engine.SetSceneSource(game.content);
        engine.LoadScene(0);
        Frames(2);
    }

    Scene& ActiveScene() { return engine.GetActiveScene(); }
    SignalBus& Bus() { return MonoDI::Instance(ActiveScene())->GetSignalBus(); }
    // Throws on an unknown name, so a misspelt template is reported by name instead of turning up
    // later as an empty reference.
    TemplateRef Template(const std::string& name) {
        TemplateRef found = game.content.FindTemplate(name);
        if (found.IsEmpty()) {
            throw std::runtime_error("no template " + name);
        }
        return found;
    }

    void Frames(int count, float frame = Frame) {
        for (int i = 0; i < count; ++i) {
            engine.Step(frame);
        }
    }
    // Adding 0.5 rounds to the nearest frame. Half a second is 30 frames even if the division
    // gives 29.9999, which a plain cast would cut to 29; a time under half a frame runs none.
    void Seconds(float seconds, float frame = Frame) { Frames(static_cast<int>(seconds / frame + 0.5f), frame); }

    // An enemy standing at `position` (a solid 1 x 2 x 1 box, tagged "Enemy" unless told otherwise).
    EnemyDouble& Enemy(Vec3 position, bool died = false, bool tagged = true, bool trigger = false) {
        GameObject& go = ActiveScene().CreateGameObject("Zombie");
        go.SetTag(tagged ? "Enemy" : "Untagged");
        go.GetTransform().SetPosition(position);
        auto& box = go.AddComponent<BoxCollider>();
        // A box 2 high centred 1 above the object stands with its feet at the given position.
        box.SetCenter(Vec3(0.0f, 1.0f, 0.0f));
        box.SetSize(Vec3(1.0f, 2.0f, 1.0f));
        box.SetIsTrigger(trigger);
        auto& enemy = go.AddComponent<EnemyDouble>();
        enemy.died = died;
        // Brings the new collider into the physics world at once, so a query made before the next
        // frame can find it.
        engine.GetSystem<PhysicsWorld>()->SyncTransforms();
        return enemy;
    }

    // A weapon made from a template at `position`, facing +z, in no mount.
    template <typename W = Weapon> W& MakeWeapon(const std::string& templateName, Vec3 position = Vec3(0.0f)) {
        GameObject& go = Template(templateName).Instantiate(ActiveScene(), position, Quat(1.0f, 0.0f, 0.0f, 0.0f));
        // With the default W any weapon class matches; naming a class such as RecordingWeapon
        // gives access to its own members and throws if the template holds another.
        W* weapon = go.GetComponent<W>();
        if (weapon == nullptr) {
            throw std::runtime_error("template " + templateName + " has no such weapon");
        }
        return *weapon;
    }

    struct ModuleSetup {
        std::vector<WeaponType> types{WeaponType::Pistol};
        float radius = 10.0f;
        float delay = 0.1f;
        bool overrideFlag = false;
        bool solver = false;
    };
    // A mount at `position` with its weapon point and resting aim point, woken with `setup`.
    ShootingModule& Module(const ModuleSetup& setup, Vec3 position = Vec3(0.0f), Transform* parent = nullptr) {
        Scene& scene = ActiveScene();
        // Built under construction so that the setters below run before the module wakes and it
        // starts with its types, radius and points in place. For a mount at (2, 0, 0) without a
        // parent, the weapon point is (2, 0, 0.2) and the resting aim point (2, -1, 5).
        GameObject& go = scene.CreateUnderConstruction("Module", parent);
        go.GetTransform().SetPosition(position);
        GameObject& at = scene.CreateUnderConstruction("WeaponPosition", &go.GetTransform());
        at.GetTransform().SetLocalPosition(Vec3(0.0f, 0.0f, 0.2f));
        GameObject& rest = scene.CreateUnderConstruction("IkPlaceHolder", &go.GetTransform());
        rest.GetTransform().SetLocalPosition(Vec3(0.0f, -1.0f, 5.0f));
        if (setup.solver) {
            go.AddComponent<AimConstraint>();
        }
        auto& module = go.AddComponent<ShootingModule>();
        module.SetWeaponTypes(setup.types);
        module.SetCheckRadius(setup.radius);
        module.SetCheckDelay(setup.delay);
        module.SetOverrideWeaponWhenAllModulesSelected(setup.overrideFlag);
        module.SetWeaponPosition(&at.GetTransform());
        module.SetIkPlaceHolder(&rest.GetTransform());
        // Finishing the root wakes the mount together with its two points. Under a parent nothing
        // is woken here: the caller finishes the parent once all its mounts are added.
        if (parent == nullptr) {
            scene.FinishConstruction({&go});
        }
        return module;
    }

    // Declared before the engine and so destroyed after it: the engine uses game.content as its
    // scene source, which must outlive it.
    GameComposition game;
    Engine engine;
    KeyPresser keys;
};

} // namespace holdout::combattest
