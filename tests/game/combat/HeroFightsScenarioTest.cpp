/*
 * Plays short fights and purchases with the game's own templates in the first stage, driving the
 * hero through the stick or firing spawned weapons by hand. HeroArena sets up the stage, spawns
 * zombies, a boss and objects, and advances time in frames, in seconds or until a condition holds.
 * Most scenarios follow the same path: place things, wait until the zombies are alive, act, wait
 * for the outcome with a time limit, and then let some more time pass to catch effects that happen
 * twice.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/allies/ConstructableObject.h"
#include "game/base/WeaponType.h"
#include "game/combat/Bullet.h"
#include "game/combat/Granade.h"
#include "game/economy/Resource.h"
#include "game/economy/ResourceTaker.h"
#include "game/economy/ResourceTakerWithAction.h"
#include "game/flow/GameController.h"
#include "tests/game/autopilot/HeroArena.h"

namespace holdout {
namespace {

using autopilottest::HeroArena;

// The hero of the shipped game against zombies of the shipped templates, in the first stage.
class HeroFightsScenario : public ::testing::Test {
protected:
    // Drops the height, so that a pad or a walking target worked out from another object's
    // position lies on the ground plane.
    static Vec3 Flat(Vec3 v) { return {v.x, 0.0f, v.z}; }

    // The first module is taken as the left one. Using at makes an empty module list throw instead
    // of reading past its end.
    Weapon* LeftWeapon() { return arena.Attack().Modules().at(0)->GetWeapon(); }
    // Counts the bullets that report being in flight, so one that is found in the scene but has
    // finished its flight does not add to the number.
    int BulletsInFlight() {
        int count = 0;
        for (const Bullet* bullet : arena.Scene().FindObjectsOfType<Bullet>()) {
            count += bullet->IsFlying() ? 1 : 0;
        }
        return count;
    }

    // Has to stay above arena, which is built from it and is destroyed before it.
    flowtest::ShippedGame game;
    HeroArena arena{game, 5};
};

TEST_F(HeroFightsScenario, TheHeroShootsTheNearestZombieAndKillsIt) {
    ASSERT_NE(LeftWeapon(), nullptr) << "the hero holds its pistol from the start";
    EXPECT_EQ(LeftWeapon()->ReturnWeaponType(), WeaponType::Pistol);
    const Vec3 hero = arena.HeroPosition();
    // About 5.8 units from the hero, against 10 for the other zombie, so there is no doubt about
    // which one is nearer.
    Enemy& near = arena.Zombie("SlowZombie", hero + Vec3(-5.0f, 0.0f, -3.0f));
    Enemy& far = arena.Zombie("SlowZombie", hero + Vec3(6.0f, 0.0f, -8.0f));
    // A fresh zombie can still report Died until it has come alive. Without this wait the next one
    // could end at once, with nobody shot.
    ASSERT_TRUE(arena.RunUntil([&] { return !near.Died() && !far.Died(); }, 2.0f)) << "both come alive";
    // Ends at the first death of either zombie, so the two checks that follow reveal the order of
    // the kills.
    ASSERT_TRUE(arena.RunUntil([&] { return near.Died() || far.Died(); }, 20.0f)) << "nothing was killed";
    EXPECT_TRUE(near.Died()) << "the nearer zombie falls first";
    EXPECT_FALSE(far.Died());
    ASSERT_TRUE(arena.RunUntil([&] { return far.Died(); }, 20.0f)) << "then the other one";
    EXPECT_GT(arena.Hero().Health(), 0.0f);
}

TEST_F(HeroFightsScenario, PickupsFlyIntoTheBackpackAndCount) {
    ResourcesController* backpack = arena.Backpack();
    if (backpack == nullptr) {
        GTEST_SKIP() << "the Hero template has no ResourcesController yet";
    }
    GameController& controller = arena.stage.Controller();
    const Vec3 hero = arena.HeroPosition();
    std::vector<Resource*> pickups;
    for (int i = 1; i <= 3; ++i) {
        Resource* resource = controller.ReturnResource();
        ASSERT_NE(resource, nullptr) << "the stage has a resource template";
        // In a line behind the hero, away from the stage's pads (standing on one would spend them).
        resource->GetTransform().SetPosition(hero + Vec3(0.0f, 0.0f, -1.5f * static_cast<float>(i)));
        resource->EnableResource();
        pickups.push_back(resource);
    }
    arena.Frames(2);
    EXPECT_EQ(backpack->ResourceCount(), 0) << "nothing is credited before it is touched";

    // Pushes the stick backwards along z, toward the three pickups lying 1.5, 3 and 4.5 units
    // behind the hero.
    arena.Stick().SetAxes({0.0f, -1.0f}, true);
    ASSERT_TRUE(arena.RunUntil([&] { return backpack->ResourceCount() == 3; }, 5.0f))
        << "collected " << backpack->ResourceCount();
    arena.Stick().SetAxes({0.0f, 0.0f}, false);
    // One more second gives a pickup that is counted twice the time to show up in the total.
    arena.Seconds(1.0f);
    EXPECT_EQ(backpack->ResourceCount(), 3) << "each pickup counts once";
    for (Resource* resource : pickups) {
        EXPECT_TRUE(resource->Catched());
        EXPECT_FALSE(resource->GetGameObject().ActiveSelf()) << "it flew into the hero and went back to its pool";
    }
}

TEST_F(HeroFightsScenario, StandingOnAPadPaysItAndItsPriceRises) {
    ResourcesController* backpack = arena.Backpack();
    if (backpack == nullptr) {
        GTEST_SKIP() << "the Hero template has no ResourcesController yet";
    }
    // A pad a few steps to the hero's right: the hero walks onto it and stands, as a player does.
    const Vec3 spot = Flat(arena.HeroPosition()) + Vec3(4.0f, 0.0f, 0.0f);
    GameObject& padObject = arena.Spawn("PowerUpPad", spot);
    ResourceTaker& pad = *padObject.GetComponent<ResourceTaker>();
    arena.Frames(2);
    const int price = pad.Price();
    ASSERT_GT(price, 0);
    // Three more than the price: enough for one purchase, with a known remainder to follow into
    // the next price.
    backpack->AddResource(price + 3);

    arena.Stick().SetAxes({1.0f, 0.0f}, true);
    ASSERT_TRUE(arena.RunUntil([&] { return arena.HeroPosition().x >= spot.x; }, 5.0f));
    // The hero has already reached the middle of the pad here, but the stick is still held, and
    // that alone must hold back the payment.
    EXPECT_EQ(pad.SpentCount(), 0) << "nothing is paid while the hero runs";
    arena.Stick().SetAxes({0.0f, 0.0f}, false);
    ASSERT_TRUE(arena.RunUntil([&] { return pad.UpgradesCount() == 1; }, 10.0f)) << pad.LabelText();
    EXPECT_GT(pad.Price(), price) << "the price rose after the purchase";
    // The purchase deals upgrade cards and holds the payout until one is taken.
    ASSERT_TRUE(arena.TakeCard());
    // The 3 left over leave the backpack once a card has been taken, which is why the backpack is
    // awaited here and not right after the purchase.
    ASSERT_TRUE(arena.RunUntil([&] { return backpack->ResourceCount() == 0; }, 5.0f));
    EXPECT_EQ(pad.SpentCount(), 3) << "the rest goes toward the next price";
    EXPECT_EQ(pad.LabelText(), "3/" + std::to_string(pad.Price()));
}

TEST_F(HeroFightsScenario, AnActionPadRunsItsActionOnce) {
    ResourcesController* backpack = arena.Backpack();
    if (backpack == nullptr) {
        GTEST_SKIP() << "the Hero template has no ResourcesController yet";
    }
    const auto pads = arena.Scene().FindObjectsOfType<ResourceTakerWithAction>();
    if (pads.empty()) {
        GTEST_SKIP() << "the first stage has no action pad yet";
    }
    ResourceTakerWithAction& pad = *pads.front();
    // The stage wires its action pad to the north-east tower.
    GameObject* tower = arena.Scene().Find("Defences/TowerNorthEast");
    ASSERT_NE(tower, nullptr);
    auto* target = tower->GetComponent<ConstructableObject>();
    ASSERT_NE(target, nullptr);
    const float before = target->Health();

    // Enough for two runs of the action. If the pad paid out twice, the tower's health and the
    // empty backpack would both give it away.
    backpack->AddResource(pad.Price() * 2);
    // Walk there and stand: the backpack pays only while the stick is let go.
    const Vec3 spot = Flat(pad.GetTransform().Position());
    // Starts 3 units to the left of the pad, so that walking right along x leads straight onto it.
    arena.PlaceHero(spot + Vec3(-3.0f, 0.0f, 0.0f));
    arena.Frames(2);
    arena.Stick().SetAxes({1.0f, 0.0f}, true);
    ASSERT_TRUE(arena.RunUntil([&] { return arena.HeroPosition().x >= spot.x; }, 5.0f));
    arena.Stick().SetAxes({0.0f, 0.0f}, false);
    // The pad stops accepting resources once it has been paid, which makes this the sign that the
    // purchase is complete.
    ASSERT_TRUE(arena.RunUntil([&] { return !pad.CanSpend(); }, 10.0f)) << pad.LabelText();
    const float after = target->Health();
    EXPECT_GT(after, before) << "the action ran";
    arena.Seconds(2.0f);
    EXPECT_EQ(target->Health(), after) << "and only once, though the hero stays with resources left";
    EXPECT_EQ(backpack->ResourceCount(), pad.Price()) << "what the action did not need stays in the backpack";
}

TEST_F(HeroFightsScenario, ASecondPistolUpgradeChangesNothing) {
    Weapon* pistol = LeftWeapon();
    ASSERT_NE(pistol, nullptr);
    const auto& modules = arena.Attack().Modules();
    // Remembers every module's weapon by address, so that even a swap for another pistol of the
    // same kind would be noticed.
    std::vector<Weapon*> before;
    for (const auto& module : modules) {
        before.push_back(module->GetWeapon());
    }
    arena.Attack().CreateNewWeapon(WeaponType::Pistol);
    arena.Frames(2);
    for (std::size_t i = 0; i < modules.size(); ++i) {
        EXPECT_EQ(modules[i]->GetWeapon(), before[i]) << "module " << i;
    }
    EXPECT_EQ(LeftWeapon(), pistol);
}

TEST_F(HeroFightsScenario, AShotgunFiresThreePellets) {
    GameObject& gun = arena.Spawn("Shotgun", Vec3(0.0f, 1.2f, -12.0f));
    Weapon& shotgun = *gun.GetComponent<Weapon>();
    // At x = 0 the pellets do not spread: all three reach the zombie.
    Enemy& zombie = arena.Zombie("SlowZombie", Vec3(0.0f, 0.0f, -18.0f));
    ASSERT_TRUE(arena.RunUntil([&] { return !zombie.Died(); }, 2.0f)) << "the zombie comes alive";
    // The hero's own shots would also add to the bullets in flight and to the zombie's losses, so
    // it has to be far away as well.
    arena.PlaceHero(Vec3(12.0f, 0.0f, 12.0f)); // out of the way of the pellets
    arena.Frames(1);
    const int health = zombie.Health();
    const int damage = 7;
    // Starting from zero proves that the three bullets counted after the shot belong to it.
    ASSERT_EQ(BulletsInFlight(), 0);
    shotgun.DamageEnemy(&zombie, damage);
    EXPECT_EQ(BulletsInFlight(), 3) << "three projectiles for one shot";
    // Waits for at least 21 damage, which is 3 pellets of 7. The exact comparison after another
    // half second then excludes any further hit.
    ASSERT_TRUE(arena.RunUntil([&] { return zombie.Health() <= health - 3 * damage; }, 3.0f))
        << "took " << health - zombie.Health();
    arena.Seconds(0.5f);
    EXPECT_EQ(zombie.Health(), health - 3 * damage);
    EXPECT_EQ(shotgun.PoolSize(), 3u) << "all three pellets came back to the shotgun's pool";
}

TEST_F(HeroFightsScenario, AGrenadeHurtsZombiesInItsRadiusAndNotABoss) {
    GameObject& launcherObject = arena.Spawn("GrenadeLauncher", Vec3(-8.0f, 1.2f, -10.0f));
    Weapon& launcher = *launcherObject.GetComponent<Weapon>();
    arena.PlaceHero(Vec3(12.0f, 0.0f, 12.0f));
    // The aimed zombie stands at the point of impact, with its neighbour 1.5 units away and the
    // third 8 units away. The boss is about 1.1 units off, closer than the neighbour that gets
    // hurt.
    Enemy& aimed = arena.Zombie("FatZombie", Vec3(0.0f, 0.0f, -12.0f));
    Enemy& beside = arena.Zombie("FatZombie", Vec3(1.5f, 0.0f, -12.0f));
    Enemy& away = arena.Zombie("FatZombie", Vec3(8.0f, 0.0f, -12.0f));
    autopilottest::StandInBoss& boss = arena.Boss(Vec3(-1.0f, 0.0f, -12.5f));
    ASSERT_TRUE(arena.RunUntil([&] { return !aimed.Died() && !beside.Died() && !away.Died(); }, 2.0f));
    const int full = aimed.MaxHealth();
    const int damage = 15;
    launcher.DamageEnemy(&aimed, damage);
    ASSERT_TRUE(arena.RunUntil([&] { return aimed.Health() < full; }, 3.0f)) << "the grenade landed";
    // Two more frames let the rest of the blast settle before the other zombies are compared.
    arena.Frames(2);
    EXPECT_EQ(aimed.Health(), full - damage);
    EXPECT_EQ(beside.Health(), full - damage) << "inside the blast";
    EXPECT_EQ(away.Health(), full) << "outside the blast";
    EXPECT_EQ(boss.taken, 0) << "grenades do not hurt bosses";
}

TEST_F(HeroFightsScenario, ABulletOutlivesItsDestroyedWeaponHarmlessly) {
    GameObject& gun = arena.Spawn("Pistol", Vec3(0.0f, 1.2f, -8.0f));
    Weapon& pistol = *gun.GetComponent<Weapon>();
    arena.PlaceHero(Vec3(12.0f, 0.0f, 12.0f));
    // Seventeen units beyond the gun, which gives the bullet a long way to go and so leaves time
    // to destroy the weapon in mid-flight.
    Enemy& zombie = arena.Zombie("SlowZombie", Vec3(0.0f, 0.0f, -25.0f));
    ASSERT_TRUE(arena.RunUntil([&] { return !zombie.Died(); }, 2.0f));
    const int health = zombie.Health();
    pistol.DamageEnemy(&zombie, 9);
    ASSERT_EQ(BulletsInFlight(), 1);
    // The bullet is known to be in the air at this point, so it has to finish its flight without
    // the weapon that fired it.
    arena.Scene().Destroy(gun);
    arena.Frames(1);
    // The wait is bounded by the bullet's own lifetime plus a second, so it holds whether the
    // bullet hits or runs out of time.
    ASSERT_TRUE(arena.RunUntil([&] { return arena.Scene().FindObjectsOfType<Bullet>().empty(); },
                               Bullet::LifetimeSeconds + 1.0f))
        << "the orphaned bullet ends its flight and goes, with nowhere to be pooled";
    // Either outcome is accepted, because the test is about the bullet's end and not about its
    // aim.
    EXPECT_LE(zombie.Health(), health) << "its hit, if it landed, still counted";
    EXPECT_FALSE(arena.stage.launch.engine.HasFatalError());
}

} // namespace
} // namespace holdout
