#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "app/GameComposition.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentError.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "framework/di/MonoDI.h"
#include "game/allies/ConstructableObject.h"
#include "game/base/IDamagebleByZombies.h"
#include "game/combat/HealthBar.h"
#include "game/enemies/Enemy.h"
#include "game/flow/GameController.h"

namespace holdout::enemytest {

// A zombie whose editor values a test sets in code.
class TestZombie final : public Enemy {
public:
    // Both drop percentages default to 0, so a test that wants drops has to ask for them.
    struct Tuning {
        int health = 50;
        float damage = 7.0f;
        float damageRange = 1.5f;
        float checkTargetsRange = 10.0f;
        float attackDelay = 1.5f;
        float enablingDelay = 0.0f;
        int resourcesOnDeath = 0;
        int healthDropProcent = 0;
        int jetonsOnDeath = 1;
        int jetonDropProcent = 0;
    };
    // Writes straight into the fields inherited from Enemy. Zombie calls this before
    // FinishConstruction, so the values are in place by the time the object is completed.
    void Tune(const Tuning& tuning) {
        _health = tuning.health;
        _damage = tuning.damage;
        _damageRange = tuning.damageRange;
        _checkTargetsRange = tuning.checkTargetsRange;
        _attackDelay = tuning.attackDelay;
        _enablingDelay = tuning.enablingDelay;
        _resourcesOnDeath = tuning.resourcesOnDeath;
        _healthDropProcent = tuning.healthDropProcent;
        _jetonsOnDeath = tuning.jetonsOnDeath;
        _jetonDropProcent = tuning.jetonDropProcent;
    }
    // The death without drops that kill volumes and the bounds watch use.
    void DieQuietly() { OnDie(); }
};

// Owns subscriptions made with callbacks.
class SignalListener final : public Behaviour {};

// Something zombies attack, recording what it took.
class TargetDouble final : public Behaviour, public IDamagebleByZombies {
public:
    float Health() const override { return _health; }
    void SetHealth(float value) override { _health = value; }
    float MaxHealth() const override { return 100.0f; }
    int ObjIndex() const override { return 0; }
    Vec3 Position() const override { return GetTransform().Position(); }
    AttackPriorityForZombie Priority() const override { return priority; }
    AIType GetAIType() const override { return AIType::Null; }
    void TakeDamage(float value) override {
        // Health is not clamped and may fall below zero, and every hit is recorded, even those
        // after it has reached zero. Tests can therefore compare the exact list of hits.
        _health -= value;
        taken.push_back(value);
    }

    AttackPriorityForZombie priority = AttackPriorityForZombie::House;
    std::vector<float> taken;

private:
    float _health = 100.0f;
};

// A stage in miniature loaded from tests/data/enemy-content: the system object (container, waits, game
// controller with pickup templates), a 200 x 200 navmesh round the origin, and two unbuilt fences at
// z = +20 and z = -20 under a defences handler. Zombies and targets are added in code.
// The parts every walker of these arenas is made of: tagged an enemy, a navigation agent, a kinematic body,
// a standing capsule, an animator and a health bar child. Left under construction: the caller adds its
// behaviour and finishes it.
struct WalkerShape {
    float centreY = 0.0f;
    float radius = 0.0f;
    float height = 0.0f;
};
inline GameObject& BuildWalker(Scene& scene, const char* name, Vec3 position, float speed, WalkerShape shape,
                               AssetRef<AnimatorController> controller, const ComponentRegistry& operations) {
    GameObject& go = scene.CreateUnderConstruction(name, nullptr);
    go.SetTag("Enemy");
    go.GetTransform().SetPosition(position);
    go.AddComponent<NavAgent>().SetMaxSpeed(speed);
    go.AddComponent<RigidBody>().SetKinematic(true);
    auto& capsule = go.AddComponent<CapsuleCollider>();
    capsule.SetCenter(Vec3(0.0f, shape.centreY, 0.0f));
    capsule.SetRadius(shape.radius);
    capsule.SetHeight(shape.height);
    auto& animator = go.AddComponent<Animator>();
    animator.SetController(std::move(controller));
    animator.SetOperations(operations);
    GameObject& bar = scene.CreateUnderConstruction("HealthBar", &go.GetTransform());
    bar.AddComponent<HealthBar>();
    return go;
}

// Something zombies and bosses attack, on `colliders` static box colliders (trigger ones when `trigger`).
inline TargetDouble& AddTarget(Scene& scene, Vec3 position, AttackPriorityForZombie priority, bool trigger,
                               int colliders) {
    GameObject& go = scene.CreateGameObject("Target");
    go.GetTransform().SetPosition(position);
    for (int i = 0; i < colliders; ++i) {
        auto& box = go.AddComponent<BoxCollider>();
        box.SetSize(Vec3(0.5f, 2.0f, 0.5f));
        box.SetIsTrigger(trigger);
    }
    auto& target = go.AddComponent<TargetDouble>();
    target.priority = priority;
    return target;
}

// Loads an arena's content and opens its scene 0 on `engine`, with the standard systems and the
// preferences in memory.
inline void StartArena(Engine& engine, GameComposition& composition, const char* contentDir) {
    const auto errors = composition.LoadContent(contentDir);
    if (!errors.empty()) {
        throw std::runtime_error("content errors:\n" + FormatContentErrors(errors));
    }
    engine.SetPreferences(std::make_unique<MemoryPreferenceStore>());
    AddStandardSystems(engine, composition.settings);
    engine.SetSceneSource(composition.content);
    engine.LoadScene(0);
}

struct ArenaFixture : ::testing::Test {
    // One step is a sixtieth of a second. Tests also use it as the unit for their timing
    // tolerances.
    static constexpr float Frame = 1.0f / 60.0f;

    explicit ArenaFixture(std::uint64_t seed = 7) : engine(EngineConfig{.seed = seed}) {
        testTypes.Register<TestZombie>("TestZombie", [](TypeBuilder<TestZombie>& t) { t.Inherit<Enemy>(); });
        StartArena(engine, composition, HOLDOUT_TEST_DATA_DIR "/enemy-content");
        Frames(2);
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            engine.Step(Frame);
        }
    }
    // Adding 0.5 rounds to the nearest frame instead of cutting down. Run(0.5f) gives 30 frames
    // even if the division comes out at 29.99, and Run(0.01f) gives 1.
    void Run(float seconds) { Frames(static_cast<int>(seconds / Frame + 0.5f)); }

    Scene& ActiveScene() { return engine.GetActiveScene(); }
    // The result of the search is dereferenced unchecked, so the loaded scene must hold a
    // GameController.
    GameController& Controller() { return *ActiveScene().FindObjectOfType<GameController>(); }
    SignalBus& Bus() { return MonoDI::Instance(ActiveScene())->GetSignalBus(); }

    // A zombie standing at `position`, dormant until ReEnable.
    TestZombie& Zombie(Vec3 position, const TestZombie::Tuning& tuning = {}, float speed = 2.0f) {
        Scene& scene = ActiveScene();
        GameObject& go =
            BuildWalker(scene, "Zombie", position, speed, {.centreY = 0.9f, .radius = 0.4f, .height = 1.8f},
                        composition.content.FindAssetRef<AnimatorController>("animator.arenaZombie"), testTypes);
        auto& zombie = go.AddComponent<TestZombie>();
        zombie.Tune(tuning);
        scene.FinishConstruction({&go});
        return zombie;
    }
    // A zombie that has come alive at `position`.
    TestZombie& LiveZombie(Vec3 position, const TestZombie::Tuning& tuning = {}, float speed = 2.0f) {
        TestZombie& zombie = Zombie(position, tuning, speed);
        zombie.ReEnable(1.0f);
        Frames(2);
        return zombie;
    }

    // A target on a static box collider (a trigger one when `trigger`), `colliders` of them.
    TargetDouble& Target(Vec3 position, AttackPriorityForZombie priority, bool trigger = false, int colliders = 1) {
        return AddTarget(ActiveScene(), position, priority, trigger, colliders);
    }

    void BuildFences() {
        for (ConstructableObject* fence : ActiveScene().FindObjectsOfType<ConstructableObject>()) {
            fence->Construct();
        }
    }

    // Active objects made from the named pickup template.
    int Pickups(std::string_view name) {
        int count = 0;
        for (RigidBody* body : ActiveScene().FindObjectsOfType<RigidBody>()) {
            // Searching backwards from position 0 can match only at the start, which makes this a
            // prefix test. A copy whose name adds a suffix to the template's still counts, but
            // only if it carries a RigidBody.
            if (body->GetGameObject().Name().rfind(name, 0) == 0) {
                ++count;
            }
        }
        return count;
    }

    // Drops the height, so world z becomes the y of the result.
    static Vec2 Flat(Vec3 v) { return {v.x, v.z}; }

    // Members are destroyed in reverse order, so the engine goes first, while the content and the
    // type registry handed to it and its animators still exist. Keep the engine last.
    GameComposition composition;
    ComponentRegistry testTypes;
    Engine engine;
};

} // namespace holdout::enemytest
