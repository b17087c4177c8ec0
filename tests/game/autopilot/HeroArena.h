#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/UiSystem.h"
#include "game/autopilot/CardPicker.h"
#include "game/base/IEnemy.h"
#include "game/combat/AttackHandler.h"
#include "game/combat/PlayerController.h"
#include "game/combat/ShootingModule.h"
#include "game/combat/Weapon.h"
#include "game/economy/ResourcesController.h"
#include "game/enemies/Enemy.h"
#include "tests/game/flow/StageTestSupport.h"

namespace holdout::autopilottest {

// A boss as far as projectiles can tell: tagged like a zombie, solid, and counting what it is dealt.
class StandInBoss final : public Behaviour, public IEnemy {
public:
    void TakeDamage(int value) override { taken += value; }
    Transform& EnemyTransform() override { return GetTransform(); }
    bool Died() const override { return false; }
    void SetDied(bool /*died*/) override {}
    bool IsFrozen() const override { return false; }
    void SetIsFrozen(bool /*frozen*/) override {}
    bool IsBoss() const override { return true; }

    int taken = 0;
};

// The shipped first stage, not started (no wave runs), with the hero in it: the tests bring the zombies
// they need from the zombie templates and watch the hero deal with them.
class HeroArena {
public:
    static constexpr int FirstStage = 2;

    explicit HeroArena(flowtest::ShippedGame& shipped, std::uint64_t seed = 1)
        : game(shipped), stage(shipped, FirstStage, seed) {
        if (Scene().FindWithTag("Player") == nullptr) {
            // A stage written before the hero was placed: put one where the stage would.
            Template("Hero").Instantiate(Scene(), Vec3(0.0f, 0.0f, -5.0f), Quat(1.0f, 0.0f, 0.0f, 0.0f));
        }
        // The hero listens to the stick a frame after it starts and takes its pistol a frame later.
        stage.launch.Frames(3);
    }

    holdout::Scene& Scene() { return stage.ActiveScene(); }
    TemplateRef Template(const std::string& name) {
        const TemplateRef found = game.composition.content.FindTemplate(name);
        if (!found) {
            throw std::runtime_error("no template named " + name);
        }
        return found;
    }

    GameObject& HeroObject() { return *Scene().FindWithTag("Player"); }
    PlayerController& Hero() { return *HeroObject().GetComponent<PlayerController>(); }
    AttackHandler& Attack() { return *HeroObject().GetComponent<AttackHandler>(); }
    ResourcesController* Backpack() { return HeroObject().GetComponent<ResourcesController>(); }
    Vec3 HeroPosition() { return HeroObject().GetTransform().Position(); }
    // Puts the hero somewhere, as a teleport: the physics picks the new place up at its next tick.
    void PlaceHero(Vec3 at) { HeroObject().GetTransform().SetPosition(at); }
    Joystick& Stick() { return *Scene().FindObjectOfType<Joystick>(); }

    // A zombie of that kind brought to life at `at`, walking at the house unless something draws it.
    Enemy& Zombie(const std::string& kind, Vec3 at) {
        GameObject& object = Template(kind).Instantiate(Scene(), at, Quat(1.0f, 0.0f, 0.0f, 0.0f));
        Enemy& enemy = *object.GetComponent<Enemy>();
        enemy.SetupTargetPos(Vec3(0.0f));
        enemy.ReEnable(1.0f);
        return enemy;
    }
    StandInBoss& Boss(Vec3 at) {
        GameObject& object = Scene().CreateGameObject("StandInBoss");
        object.SetTag("Enemy");
        object.GetTransform().SetPosition(at);
        auto& capsule = object.AddComponent<CapsuleCollider>();
        capsule.SetCenter(Vec3(0.0f, 1.0f, 0.0f));
        capsule.SetRadius(0.5f);
        capsule.SetHeight(2.0f);
        return object.AddComponent<StandInBoss>();
    }
    // A template's copy in the stage, awake.
    GameObject& Spawn(const std::string& name, Vec3 at) {
        return Template(name).Instantiate(Scene(), at, Quat(1.0f, 0.0f, 0.0f, 0.0f));
    }

    // Frames of a display (1/60 s): short scenarios, where the order of events inside a second matters.
    void Frames(int count) { stage.launch.Frames(count); }
    void Seconds(float seconds) { stage.launch.Seconds(seconds); }
    // A power-up purchase brings up the upgrade cards and pauses the stage (the backpack's payout with it)
    // until one is taken: taps the first card that can be tapped, once the panel is up; false when no
    // card came up within `maxSeconds`.
    bool TakeCard(float maxSeconds = 2.0f) {
        std::vector<Vec2> cards;
        const bool shown = RunUntil(
            [&] {
                cards = CardPicker::TappableCards(Scene(), *stage.launch.engine.GetSystem<UiSystem>());
                return !cards.empty();
            },
            maxSeconds);
        if (!shown) {
            return false;
        }
        stage.launch.Tap(cards.front());
        return true;
    }
    bool RunUntil(const std::function<bool()>& done, float maxSeconds) {
        return stage.launch.RunUntil(done, maxSeconds);
    }

    flowtest::ShippedGame& game;
    flowtest::StageLaunch stage;
};

} // namespace holdout::autopilottest
