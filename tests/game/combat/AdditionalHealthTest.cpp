/*
 * Drives a health pickup through its whole life: dropped, touched by the hero, flown to him, spent
 * and destroyed. The first two tests build the pickup by hand on the fixture's scene and hold it
 * through a Ref, which turns false once the object is gone. The last one runs the shipped game and
 * takes the pickup from the stage's controller, so it checks the wiring between controller,
 * template and hero. In all of them the hero is hurt first, since a heal on full health could not
 * be seen.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "game/base/signals/CombatSignals.h"
#include "game/combat/AdditionalHealth.h"
#include "game/flow/GameController.h"
#include "tests/game/combat/HeroTestSupport.h"
#include "tests/game/flow/FlowTestSupport.h"

namespace holdout::herotest {
namespace {

// The health pickup as its template builds it: a body, a small solid sphere and a wider trigger.
class AdditionalHealthTest : public HeroFixture {
protected:
    // Everything is added between CreateUnderConstruction and FinishConstruction, so the radii,
    // the trigger flag and the heal fraction are set before construction is finished. Gravity is
    // off, which lets a pickup hang where a test puts it.
    AdditionalHealth* DropPickup(Vec3 at, float fraction) {
        GameObject& go = scene->CreateUnderConstruction("AdditionalHealth", nullptr);
        go.GetTransform().SetPosition(at);
        auto& body = go.AddComponent<RigidBody>();
        body.SetUseGravity(false);
        auto& solid = go.AddComponent<SphereCollider>();
        solid.SetRadius(0.2f);
        auto& trigger = go.AddComponent<SphereCollider>();
        trigger.SetRadius(0.5f);
        trigger.SetIsTrigger(true);
        auto& pickup = go.AddComponent<AdditionalHealth>();
        pickup.SetHealthFraction(fraction);
        scene->FinishConstruction({&go});
        return &pickup;
    }

    // Counts the heal effects alone, because other particle signals may land in the same
    // recording.
    int Heals(const Recorded<TriggerParticles>& particles) const {
        return static_cast<int>(std::count_if(particles.records.begin(), particles.records.end(), [](const auto& r) {
            return r.particleType == ParticleType::PlayerHeal;
        }));
    }
};

TEST_F(AdditionalHealthTest, TheHeroTouchingItIsHealedOnceJustBeforeItArrivesAndThenItIsGone) {
    HeroParts hero = BuildHero({.health = 100.0f});
    hero.controller->TakeDamage(50.0f);
    auto particles = Record<TriggerParticles>();
    // The offset puts the pickup beside the hero, near enough to be caught within two frames yet
    // with some way left to travel, so the approach can be measured.
    const Vec3 start = hero.object->GetTransform().Position() + Vec3(0.7f, 0.5f, 0.0f);
    Ref<AdditionalHealth> pickup(DropPickup(start, 0.3f));
    Frames(2);
    ASSERT_TRUE(pickup);
    EXPECT_TRUE(pickup->Catched());

    // On its way: closer every frame, nothing healed yet.
    Frames(8);
    ASSERT_TRUE(pickup);
    const Vec3 heroAt = hero.object->GetTransform().Position();
    // Both distances use the hero's present position, so the check holds even if he has shifted a
    // little since the drop.
    EXPECT_LT(glm::length(pickup->GetTransform().Position() - heroAt), glm::length(start - heroAt));
    EXPECT_FLOAT_EQ(hero.controller->Health(), 50.0f);

    // Progress grows by two physics steps a frame and the heal comes at 0.97: 25 frames after the catch.
    Frames(20);
    // The heal is a share of the hero's full health: 0.3 of 100 is 30, and 50 + 30 gives 80.
    EXPECT_FLOAT_EQ(hero.controller->Health(), 80.0f);
    EXPECT_EQ(Heals(*particles), 1);
    Frames(2);
    EXPECT_FALSE(pickup) << "destroyed a frame after the heal";
    Frames(30);
    // The long wait would show a second heal: another 30 would bring the health to the full 100.
    EXPECT_FLOAT_EQ(hero.controller->Health(), 80.0f);
    EXPECT_EQ(Heals(*particles), 1);
}

TEST_F(AdditionalHealthTest, OnlyTheHerosSolidBodyCatchesIt) {
    HeroParts hero = BuildHero({.health = 100.0f});
    hero.controller->TakeDamage(50.0f);
    // A crate (a solid collider with no hero on it) and a trigger volume on an object far from the hero.
    GameObject& crate = scene->CreateGameObject("Crate");
    crate.GetTransform().SetPosition(Vec3(10.0f, 0.0f, 0.0f));
    crate.AddComponent<BoxCollider>().SetSize(Vec3(1.0f));
    GameObject& zone = scene->CreateGameObject("Zone");
    zone.GetTransform().SetPosition(Vec3(-10.0f, 0.0f, 0.0f));
    auto& zoneTrigger = zone.AddComponent<SphereCollider>();
    zoneTrigger.SetRadius(1.0f);
    zoneTrigger.SetIsTrigger(true);
    // The crate's top is at y = 0.5 and the pickup's centre at 0.6, so both of its spheres (0.2
    // and 0.5) overlap the crate from the start.
    Ref<AdditionalHealth> onCrate(DropPickup(Vec3(10.0f, 0.6f, 0.0f), 0.3f));
    Ref<AdditionalHealth> inZone(DropPickup(Vec3(-10.0f, 0.0f, 0.0f), 0.3f));
    Ref<AdditionalHealth> alone(DropPickup(Vec3(0.0f, 0.0f, 20.0f), 0.3f));
    Seconds(2.0f);
    for (const auto& [name, pickup] :
         {std::pair{"on a crate", onCrate}, std::pair{"in a trigger", inZone}, std::pair{"touched by nobody", alone}}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(pickup);
        EXPECT_FALSE(pickup->Catched());
    }
    EXPECT_EQ(alone->GetTransform().Position(), Vec3(0.0f, 0.0f, 20.0f)) << "it stays where it fell";
    EXPECT_FLOAT_EQ(hero.controller->Health(), 50.0f);
}

// The shipped pickup, dropped by the stage's game controller over the hero of stage 1, lands on him
// and heals him by its template's fraction.
TEST(AdditionalHealthShipped, TheStageDropsAPickupThatHealsTheHero) {
    // Static, so the shipped content is loaded on first use and outlives the launch that refers to
    // it.
    static flowtest::ShippedGame game;
    MemoryPreferenceStore saves;
    flowtest::Launch launch(game.composition.content, saves);
    launch.engine.LoadScene(2);
    launch.Frames(5);
    auto& controller = *launch.Object("System").GetComponent<GameController>();
    auto& hero = *launch.Object("Hero").GetComponent<PlayerController>();
    hero.TakeDamage(60.0f);
    const float before = hero.Health();
    RigidBody* body = controller.ReturnAdditionalHealth(hero.GetTransform().Position());
    ASSERT_NE(body, nullptr);
    const AdditionalHealth* pickup = body->GetGameObject().GetComponent<AdditionalHealth>();
    ASSERT_NE(pickup, nullptr);
    // Read before the three seconds pass, because the pickup is destroyed after healing and the
    // pointer must not be used then.
    const float fraction = pickup->HealthFraction();
    EXPECT_GT(fraction, 0.0f);
    EXPECT_LE(fraction, 1.0f);
    launch.Seconds(3.0f);
    // The heal stops at full health. With a maximum of 100, 40 left and a fraction of 0.7, the sum
    // of 110 would be cut to 100.
    EXPECT_FLOAT_EQ(hero.Health(), std::min(hero.MaxHealth(), before + hero.MaxHealth() * fraction));
}

} // namespace
} // namespace holdout::herotest
