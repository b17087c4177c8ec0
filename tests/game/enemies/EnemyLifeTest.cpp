/*
 * Follows an enemy through its life: dormant, coming alive after ReEnable, hurt, dead, and
 * switched off for reuse. Tests build zombies in the arena, either dormant through Zombie or
 * already alive through LiveZombie, then damage them, run time or fire signals on the bus. They
 * check the zombie itself and also the game controller's counts and the pickups, which have to
 * agree with it. Waits are chosen to fall just before and just after a delay, so changing a delay
 * in the game means changing them too.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/prefs/IPreferenceStore.h"
#include "game/base/PrefsKeys.h"
#include "game/base/signals/EnemySignals.h"
#include "game/base/signals/FlowSignals.h"
#include "game/combat/DeathZone.h"
#include "game/flow/EnemySpawner.h"
#include "tests/game/enemies/EnemyTestSupport.h"

namespace holdout::enemytest {
namespace {

using EnemyLifeTest = ArenaFixture;

TEST_F(EnemyLifeTest, IsDormantUntilItComesAliveAndIsCountedFromThen) {
    TestZombie& zombie = Zombie(Vec3(0.0f), {.health = 30, .enablingDelay = 0.5f});
    // Far more than its 30 health, yet nothing may be taken off while it is dormant.
    zombie.TakeDamage(100);
    EXPECT_TRUE(zombie.Died()) << "not alive before its first activation";
    EXPECT_EQ(zombie.Health(), 30);
    EXPECT_FALSE(zombie.GetGameObject().GetComponent<CapsuleCollider>()->IsInPhysicsWorld());

    // The multiplier of 2 turns the editor health of 30 into 60 for this life.
    zombie.ReEnable(2.0f);
    Run(0.3f);
    EXPECT_TRUE(zombie.Died()) << "still in its enabling delay";
    EXPECT_EQ(Controller().EnemiesCount(), 0);
    // Brings the total to 0.7 s, past the enabling delay of 0.5; the look before it came at 0.3.
    Run(0.4f);
    EXPECT_FALSE(zombie.Died());
    EXPECT_EQ(zombie.Health(), 60) << "the editor health times the multiplier";
    EXPECT_EQ(Controller().EnemiesCount(), 1);
    EXPECT_TRUE(zombie.GetGameObject().GetComponent<CapsuleCollider>()->IsInPhysicsWorld());
    auto* bar = zombie.GetGameObject().GetComponentInChildren<HealthBar>();
    EXPECT_TRUE(bar->IsShown());
    EXPECT_FLOAT_EQ(bar->Value(), 60.0f);
    EXPECT_FALSE(zombie.GetGameObject().GetComponent<RigidBody>()->IsKinematic());
}

TEST_F(EnemyLifeTest, CountsAliveAndKilledEnemiesInTheGameController) {
    std::vector<TestZombie*> zombies;
    for (int i = 0; i < 3; ++i) {
        zombies.push_back(&LiveZombie(Vec3(3.0f * static_cast<float>(i), 0.0f, 0.0f)));
    }
    EXPECT_EQ(Controller().EnemiesCount(), 3);
    zombies[0]->TakeDamage(100);
    // Dies without drops but still leaves the alive count, which goes from 3 to 1 together with
    // the first kill.
    zombies[2]->DieQuietly();
    EXPECT_EQ(Controller().EnemiesCount(), 1);
    EXPECT_EQ(Controller().EnemiesKilled(), 2) << "a death without drops still counts as a kill";
    zombies[2]->DieQuietly();
    EXPECT_EQ(Controller().EnemiesCount(), 1) << "a second death of one life counts nothing";
}

struct KillCase {
    const char* name;
    std::vector<int> hits;
    bool dies;
};

// Each row lists hits against a health of 50, and the zombie dies when the sum reaches 50 or more.
class EnemyKillTest : public ArenaFixture, public ::testing::WithParamInterface<KillCase> {};

TEST_P(EnemyKillTest, DiesOnceWithOneSetOfDrops) {
    const KillCase& c = GetParam();
    TestZombie& zombie = LiveZombie(Vec3(0.0f), {.health = 50, .resourcesOnDeath = 3});
    for (int hit : c.hits) {
        // All hits land within one frame, so the first death has to block the later ones at once.
        // With 60, 60, 60 the second and third must add neither a kill nor more drops.
        zombie.TakeDamage(hit);
    }
    Frames(1);
    EXPECT_EQ(zombie.Died(), c.dies);
    EXPECT_EQ(Controller().EnemiesKilled(), c.dies ? 1 : 0);
    EXPECT_EQ(Controller().EnemiesCount(), c.dies ? 0 : 1);
    EXPECT_EQ(Pickups("Resource"), c.dies ? 3 : 0);
    EXPECT_EQ(zombie.GetGameObject().GetComponentInChildren<HealthBar>()->IsShown(), !c.dies);
}

INSTANTIATE_TEST_SUITE_P(Hits, EnemyKillTest,
                         ::testing::Values(KillCase{"ExactlyZero", {50}, true},
                                           KillCase{"TwoHitsToZero", {20, 30}, true},
                                           KillCase{"FarBelowZero", {500}, true},
                                           KillCase{"HitAgainWhileDead", {60, 60, 60}, true},
                                           KillCase{"OnePointLeft", {49}, false}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(EnemyLifeTest, GoesBackToItsSpawnPointTwoSecondsAfterDeath) {
    GameObject& point = ActiveScene().CreateGameObject("SpawnPoint");
    auto& spawner = point.AddComponent<EnemySpawner>();
    TestZombie& zombie = LiveZombie(Vec3(0.0f));
    // Tells the zombie where to go back to; the spawner's parked count depends on it.
    zombie.SetSpawner(&spawner);
    zombie.TakeDamage(100);
    Run(1.8f);
    EXPECT_TRUE(zombie.GetGameObject().ActiveSelf()) << "playing its death";
    EXPECT_EQ(spawner.ParkedCount(), 0);
    // 2.2 s in all, just past the two-second wait that the look at 1.8 s fell short of.
    Run(0.4f);
    EXPECT_FALSE(zombie.GetGameObject().ActiveSelf());
    EXPECT_EQ(spawner.ParkedCount(), 1);
    // The pool is asked by enemy type and has to hand back this very object, not a copy.
    EXPECT_EQ(spawner.ReturnTargetEnemyFromPool(zombie.GetEnemyType()), &zombie);
}

TEST_F(EnemyLifeTest, KilledWhileFrozenComesBackAtNormalSpeed) {
    TestZombie& zombie = LiveZombie(Vec3(0.0f), {}, 3.0f);
    auto* agent = zombie.GetGameObject().GetComponent<NavAgent>();
    zombie.SetIsFrozen(true);
    // Freezing halves the speed of 3. The zombie dies with this value still set, so the next life
    // has to undo it.
    EXPECT_FLOAT_EQ(agent->MaxSpeed(), 1.5f);
    zombie.TakeDamage(100);
    Run(2.2f);
    ASSERT_FALSE(zombie.GetGameObject().ActiveSelf());

    // The end of its death switched the object off, so it is activated before the new life begins.
    // The agent pointer stays good because the same object is reused.
    zombie.GetGameObject().SetActive(true);
    zombie.ReEnable(1.0f);
    Frames(2);
    EXPECT_FALSE(zombie.Died());
    EXPECT_FALSE(zombie.IsFrozen());
    EXPECT_FLOAT_EQ(agent->MaxSpeed(), 3.0f);
    EXPECT_EQ(zombie.Health(), 50) << "each life starts from the editor health";
}

struct BoundsCase {
    const char* name;
    float distance;
    bool diesAfterASecond;
};

class EnemyBoundsTest : public ArenaFixture, public ::testing::WithParamInterface<BoundsCase> {};

// At speed 0.5 the zombie covers at most half a unit in the first second, so the one starting at
// 50.5 is still about 50 away at the first look.
TEST_P(EnemyBoundsTest, DiesSilentlyAboutASecondAfterComingAliveFarFromItsDestination) {
    const BoundsCase& c = GetParam();
    TestZombie& zombie = Zombie(Vec3(c.distance, 0.0f, 0.0f), {.resourcesOnDeath = 2}, 0.5f);
    // Set before it comes alive, so the distance is measured to the origin from the first look on.
    zombie.SetupTargetPos(Vec3(0.0f));
    zombie.ReEnable(1.0f);
    Frames(1);
    ASSERT_FALSE(zombie.Died());
    Run(0.8f);
    EXPECT_FALSE(zombie.Died()) << "the watch looks first after a second";
    // About 1.3 s after coming alive, which is past the first look.
    Run(0.5f);
    EXPECT_EQ(zombie.Died(), c.diesAfterASecond);
    // Two more seconds show that the near zombie isn't killed by a later look either.
    Run(2.0f);
    EXPECT_EQ(zombie.Died(), c.diesAfterASecond);
    EXPECT_EQ(Pickups("Resource"), 0) << "no drops";
}

INSTANTIATE_TEST_SUITE_P(Distances, EnemyBoundsTest,
                         ::testing::Values(BoundsCase{"Far", 80.0f, true}, BoundsCase{"JustOut", 50.5f, true},
                                           BoundsCase{"Near", 30.0f, false}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(EnemyLifeTest, DiesWithoutDropsInAKillVolume) {
    GameObject& pit = ActiveScene().CreateGameObject("Pit");
    // With the size below, the box spans x 3.5 to 6.5, y -0.5 to 1.5 and z -1.5 to 1.5, so the
    // zombie at (5, 0, 0) comes alive inside it and needn't walk.
    pit.GetTransform().SetPosition(Vec3(5.0f, 0.5f, 0.0f));
    auto& volume = pit.AddComponent<BoxCollider>();
    volume.SetSize(Vec3(3.0f, 2.0f, 3.0f));
    volume.SetIsTrigger(true);
    pit.AddComponent<DeathZone>();

    TestZombie& zombie = LiveZombie(Vec3(5.0f, 0.0f, 0.0f), {.resourcesOnDeath = 2});
    Run(0.2f);
    EXPECT_TRUE(zombie.Died());
    EXPECT_EQ(Controller().EnemiesKilled(), 1);
    EXPECT_EQ(Pickups("Resource"), 0);
}

TEST_F(EnemyLifeTest, PauseStopsWalkingAndAnimationUntilLifted) {
    TestZombie& zombie = LiveZombie(Vec3(10.0f, 0.0f, 0.0f), {}, 3.0f);
    zombie.SetupTargetPos(Vec3(-10.0f, 0.0f, 0.0f));
    Run(1.6f); // the next target pass picks the new house position
    const float walked = zombie.GetTransform().Position().x;
    ASSERT_LT(walked, 9.0f) << "walking towards the house";

    Bus().Fire(Pause{.value = true});
    Frames(1);
    // Taken one frame after the signal, so movement in the frame where the pause takes hold isn't
    // counted against it.
    const Vec3 stopped = zombie.GetTransform().Position();
    Run(2.0f);
    EXPECT_TRUE(zombie.IsPaused());
    EXPECT_NEAR(zombie.GetTransform().Position().x, stopped.x, 1e-3f);
    EXPECT_FALSE(zombie.GetGameObject().GetComponent<NavAgent>()->Enabled());
    EXPECT_FLOAT_EQ(zombie.GetGameObject().GetComponent<Animator>()->Speed(), 0.0f);
    EXPECT_TRUE(zombie.GetGameObject().GetComponent<RigidBody>()->IsKinematic());

    Bus().Fire(Pause{.value = false});
    Run(1.0f);
    EXPECT_FALSE(zombie.IsPaused());
    // At speed 3 a second allows about 3 units; asking for more than 1 leaves room for getting
    // going again.
    EXPECT_LT(zombie.GetTransform().Position().x, stopped.x - 1.0f);
    EXPECT_FLOAT_EQ(zombie.GetGameObject().GetComponent<Animator>()->Speed(), 1.0f);
}

TEST_F(EnemyLifeTest, ComesAliveStandingWhenTheStageIsPaused) {
    TestZombie& zombie = Zombie(Vec3(10.0f, 0.0f, 0.0f), {}, 3.0f);
    // Sent while the zombie is still dormant. It has to come alive all the same, but without
    // walking.
    Bus().Fire(Pause{.value = true});
    zombie.ReEnable(1.0f);
    Run(1.0f);
    EXPECT_FALSE(zombie.Died());
    EXPECT_NEAR(zombie.GetTransform().Position().x, 10.0f, 1e-3f);
    EXPECT_FALSE(zombie.GetGameObject().GetComponent<NavAgent>()->Enabled());
}

TEST_F(EnemyLifeTest, MadeAfterThePauseWentOutItStillStandsUntilThePauseLifts) {
    Bus().Fire(Pause{.value = true});
    // Built after the signal went out, so it can't have received it, and it still comes alive
    // during the pause.
    TestZombie& zombie = LiveZombie(Vec3(10.0f, 0.0f, 0.0f), {}, 3.0f);
    zombie.SetupTargetPos(Vec3(-10.0f, 0.0f, 0.0f));
    const Vec3 held = zombie.GetTransform().Position();
    Run(2.0f);
    EXPECT_TRUE(zombie.IsPaused()) << "the controller's pause holds it without the signal";
    EXPECT_NEAR(zombie.GetTransform().Position().x, held.x, 1e-3f);
    EXPECT_FALSE(zombie.GetGameObject().GetComponent<NavAgent>()->Enabled());

    Bus().Fire(Pause{.value = false});
    Run(2.0f);
    EXPECT_LT(zombie.GetTransform().Position().x, 9.0f);
}

TEST_F(EnemyLifeTest, SometimesAsksForABonusOfferNearItsBody) {
    std::vector<TriggerInGameBonuses> offers;
    auto& listener = ActiveScene().CreateGameObject("Listener").AddComponent<SignalListener>();
    // The handler collects into offers by reference, and the listener component is there to give
    // the subscription an owner in the scene.
    Bus().Sub<TriggerInGameBonuses>(listener, [&](TriggerInGameBonuses s) { offers.push_back(s); });
    constexpr int Kills = 300;
    std::vector<TestZombie*> zombies;
    for (int i = 0; i < Kills; ++i) {
        // A grid with 20 to a row, 2 units apart, which makes 15 rows for 300 zombies.
        zombies.push_back(
            &Zombie(Vec3(static_cast<float>(i % 20) * 2.0f - 20.0f, 0.0f, static_cast<float>(i / 20) * 2.0f - 15.0f)));
        zombies.back()->ReEnable(1.0f);
    }
    Frames(2);
    for (TestZombie* zombie : zombies) {
        zombie->TakeDamage(100);
    }
    // Checked without running a frame, so the offers have to be sent during TakeDamage. One in ten
    // of 300 is 30, and the limits accept 11 to 59 to allow for chance.
    EXPECT_GT(offers.size(), 10u);
    EXPECT_LT(offers.size(), 60u) << "about one kill in ten";
    for (const auto& offer : offers) {
        const Vec3 d = offer.crateAppearPosition - offer.initPosition;
        EXPECT_FLOAT_EQ(d.y, 0.0f);
        // Each axis is off by 2 to 4 units in either direction, so the crate lands between about
        // 2.8 and 5.7 units from the body and never right beside it.
        for (float side : {d.x, d.z}) {
            EXPECT_GE(std::abs(side), 2.0f);
            EXPECT_LE(std::abs(side), 4.0f);
        }
    }
}

} // namespace
} // namespace holdout::enemytest
