/*
 * Provides an arena in which tests place bosses, summoners and targets in code and record when a
 * boss starts its attacks. BossArena starts the engine with the test content; Boss builds a
 * walker, adds a tuned TestBoss, finishes its construction and makes it the watched one, and it
 * then waits until Activate is called. Time should be moved on through Frames or Run, since they
 * look at the watched boss's animator after each engine step and fill the list that Started
 * returns. Stepping the engine directly would leave attack starts out.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/GameComposition.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentError.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavAgent.h"
#include "engine/particles/ParticleEmitter.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "framework/di/MonoDI.h"
#include "game/combat/HealthBar.h"
#include "game/enemies/CastEnemies.h"
#include "game/enemies/FirstBoss.h"
#include "game/flow/GameController.h"
#include "tests/game/enemies/EnemyTestSupport.h"

namespace holdout::bosstest {

using enemytest::SignalListener;
using enemytest::TargetDouble;

// The first boss with its editor values set in code.
class TestBoss final : public FirstBoss {
public:
    // The default attack list is empty, so a test has to supply the attacks it wants to see.
    struct Tuning {
        int health = 500;
        float checkTargetsRange = 30.0f;
        std::vector<BossAttack> attacks;
        int jetonsOnDeath = 1;
        int jetonDropProcent = 0;
    };
    // Overwrites all five values, including those the test left at their defaults. Boss calls it
    // before FinishConstruction, so the values are in place by then.
    void Tune(const Tuning& tuning) {
        _health = tuning.health;
        _checkTargetsRange = tuning.checkTargetsRange;
        _attacks = tuning.attacks;
        _jetonsOnDeath = tuning.jetonsOnDeath;
        _jetonDropProcent = tuning.jetonDropProcent;
    }
    // Tune leaves the damage area alone, so a test that needs one sets it separately.
    void SetDamageArea(TemplateRef circle) { _bossDamageAreaPrefab = std::move(circle); }
};

// A summoner whose editor values a test sets.
class TestCaster final : public CastEnemies {
public:
    void Tune(TemplateRef enemy, Vec2 count, float radius) {
        _enemyPrefab = std::move(enemy);
        _enemiesSpawnCount = count;
        _spawnRadius = radius;
    }
};

inline BossAttack Attack(BossAttackType type, int number, float minDistance, float cooldown, float animation,
                         float range = 3.0f, float damage = 10.0f) {
    BossAttack attack;
    attack.AttackType = type;
    attack.AttackCount = number;
    attack.MinDistanceToActivate = minDistance;
    attack.Cooldown = cooldown;
    attack.AnimationDuration = animation;
    attack.Range = range;
    attack.Damage = damage;
    return attack;
}

// The attack states a boss's animator entered, and when, watched frame by frame.
struct AttackStart {
    std::string name;
    // Engine time in seconds, read after the step in which the new state was first seen.
    double time;
};

// A flat arena loaded from tests/data/boss-content: the system object (container, waits, game controller
// with pickup templates), a 200 x 200 navmesh round the origin and a stone thrower. Bosses, summoners and
// targets are added in code.
struct BossArena : ::testing::Test {
    static constexpr float Frame = 1.0f / 60.0f;

    // The fixed seed makes random draws repeat from run to run.
    BossArena() : engine(EngineConfig{.seed = 11}) {
        // Inherits the registered fields of FirstBoss, so TestBoss is known to testTypes before
        // Boss hands that registry to BuildWalker.
        testTypes.Register<TestBoss>("TestBoss", [](TypeBuilder<TestBoss>& t) { t.Inherit<FirstBoss>(); });
        enemytest::StartArena(engine, composition, HOLDOUT_TEST_DATA_DIR "/boss-content");
        Frames(2);
    }

    void Frames(int count) {
        // Looks after every single step, because a state entered and left between two looks would
        // go unrecorded.
        for (int i = 0; i < count; ++i) {
            engine.Step(Frame);
            Watch();
        }
    }
    // Adding 0.5 rounds to the nearest frame: 0.11 s is 6.6 frames and runs 7. Plain truncation
    // could lose a frame when the division lands just below a whole number.
    void Run(float seconds) { Frames(static_cast<int>(seconds / Frame + 0.5f)); }
    double Now() { return engine.GetTime().TimeSinceStart(); }

    Scene& ActiveScene() { return engine.GetActiveScene(); }
    GameController& Controller() { return *ActiveScene().FindObjectOfType<GameController>(); }
    SignalBus& Bus() { return MonoDI::Instance(ActiveScene())->GetSignalBus(); }
    TemplateRef Template(std::string_view name) { return composition.content.FindTemplate(name); }

    // A boss standing at `position`, waiting for Activate. Speed 0 keeps its distance to its target.
    TestBoss& Boss(Vec3 position, const TestBoss::Tuning& tuning, float speed = 0.0f) {
        Scene& scene = ActiveScene();
        GameObject& go = enemytest::BuildWalker(
            scene, "Boss", position, speed, {.centreY = 1.5f, .radius = 0.8f, .height = 3.0f},
            composition.content.FindAssetRef<AnimatorController>("animator.testBoss"), testTypes);
        auto& boss = go.AddComponent<TestBoss>();
        boss.Tune(tuning);
        scene.FinishConstruction({&go});
        // Only the boss built last is watched; attacks of an earlier one are no longer recorded
        // from here on.
        _watched = &boss;
        return boss;
    }
    TestBoss& ActiveBoss(Vec3 position, const TestBoss::Tuning& tuning, float speed = 0.0f) {
        TestBoss& boss = Boss(position, tuning, speed);
        boss.Activate();
        return boss;
    }

    // Something bosses attack, on a static box collider (a trigger one when `trigger`).
    TargetDouble& Target(Vec3 position, AttackPriorityForZombie priority = AttackPriorityForZombie::House,
                         bool trigger = false, int colliders = 1) {
        return enemytest::AddTarget(ActiveScene(), position, priority, trigger, colliders);
    }

    ParticleEmitter& Emitter(const std::string& name) {
        return ActiveScene().CreateGameObject(name).AddComponent<ParticleEmitter>();
    }

    // Active objects anywhere in the scene whose name starts with `name`.
    int Count(std::string_view name) {
        int count = 0;
        for (const Transform* root : ActiveScene().Roots()) {
            count += CountUnder(*root, name);
        }
        return count;
    }

    const std::vector<AttackStart>& Started() const { return _started; }

    // Declared above engine so that the engine is destroyed first, while the content and component
    // types are still there.
    GameComposition composition;
    ComponentRegistry testTypes;
    Engine engine;

private:
    // An inactive object hides its whole subtree, so active children below it aren't counted
    // either.
    static int CountUnder(const Transform& at, std::string_view name) {
        if (!at.GetGameObject().ActiveSelf()) {
            return 0;
        }
        // rfind with position 0 can only match at the start, which makes this a prefix test:
        // "Boss" also counts an object named "BossArea". The object counts for itself, and its
        // children are added below.
        int count = at.GetGameObject().Name().rfind(name, 0) == 0 ? 1 : 0;
        for (const Transform* child : at.Children()) {
            count += CountUnder(*child, name);
        }
        return count;
    }

    // Records a start only when the state name differs from the one seen last, so a long attack
    // counts once. The same attack counts again only after another state has been seen in between.
    void Watch() {
        if (_watched == nullptr) {
            return;
        }
        const std::string state(_watched->GetGameObject().GetComponent<Animator>()->CurrentState(0).name);
        if (state != _lastState && state.find("Attack") != std::string::npos) {
            _started.push_back({state, Now()});
        }
        // Stored for states that aren't attacks too; otherwise the same attack after a spell of
        // idling would look like no change.
        _lastState = state;
    }

    // Not owned. The boss has to stay alive for as long as frames are run.
    TestBoss* _watched = nullptr;
    std::string _lastState;
    std::vector<AttackStart> _started;
};

} // namespace holdout::bosstest
