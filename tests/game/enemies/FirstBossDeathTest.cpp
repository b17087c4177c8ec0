/*
 * Checks how a boss is hurt and dies: one announcement, one kill counted, the body left lying, and
 * the jetons it drops. Damage goes in through TakeDamage, and the results are read from the boss's
 * components, the game controller and a count of BossDefeated signals. A boss has to be activated
 * before damage counts, and it stops counting again after death.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/base/signals/EnemySignals.h"
#include "game/base/signals/FlowSignals.h"
#include "tests/game/enemies/BossTestSupport.h"

namespace holdout::bosstest {
namespace {

// The base fixture has opened the scene by the time this constructor runs, so the listener can be
// created and subscribed here, before a test makes its boss.
class BossDeathTest : public BossArena {
protected:
    BossDeathTest() {
        auto& listener = ActiveScene().CreateGameObject("Listener").AddComponent<SignalListener>();
        Bus().Sub<BossDefeated>(listener, [this](BossDefeated) { ++defeats; });
        Bus().Sub<TriggerInGameBonuses>(listener, [this](TriggerInGameBonuses) { ++bonusAsks; });
    }
    // A count rather than a flag, so that a death announced twice would show up as 2.
    int defeats = 0;
    int bonusAsks = 0;
};

// Health goes from 100 to 40, and then a hit of 500 kills. The checks after the fatal hit run
// without a frame in between, so the signal, the counters and the switched-off parts must all be
// done inside TakeDamage.
TEST_F(BossDeathTest, DiesOnceAnnouncesItAndCountsTheKill) {
    TestBoss& boss = ActiveBoss(Vec3(0.0f), {.health = 100, .attacks = {}});
    Frames(1);
    EXPECT_EQ(Controller().EnemiesCount(), 1) << "counted among the live enemies while it fights";
    auto* bar = boss.GetGameObject().GetComponentInChildren<HealthBar>();
    EXPECT_TRUE(bar->IsShown());
    EXPECT_FLOAT_EQ(bar->MaxValue(), 100.0f);

    boss.TakeDamage(60);
    EXPECT_EQ(boss.Health(), 40);
    EXPECT_FLOAT_EQ(bar->Value(), 40.0f);
    EXPECT_FALSE(boss.Died());
    EXPECT_EQ(defeats, 0);

    boss.TakeDamage(500);
    EXPECT_TRUE(boss.Died());
    EXPECT_EQ(defeats, 1);
    EXPECT_EQ(Controller().EnemiesKilled(), 1);
    EXPECT_EQ(Controller().EnemiesCount(), 0);
    EXPECT_FALSE(bar->IsShown());
    EXPECT_FALSE(boss.GetGameObject().GetComponent<CapsuleCollider>()->IsInPhysicsWorld());
    EXPECT_FALSE(boss.GetGameObject().GetComponent<NavAgent>()->Enabled());
    EXPECT_TRUE(boss.GetGameObject().GetComponent<RigidBody>()->IsKinematic());

    // Remembered instead of written as a number, so the test does not depend on what value a hit
    // larger than the remaining health leaves behind.
    const int health = boss.Health();
    boss.TakeDamage(10);
    boss.TakeDamage(1000);
    EXPECT_EQ(boss.Health(), health) << "damage after death is ignored";
    EXPECT_EQ(defeats, 1);
    EXPECT_EQ(Controller().EnemiesKilled(), 1);
    // The animator needs steps to reach its death state, unlike the changes checked above.
    Frames(2);
    EXPECT_TRUE(boss.GetGameObject().GetComponent<Animator>()->IsInState("Death 1"));
    EXPECT_TRUE(boss.GetGameObject().ActiveSelf()) << "the body stays in the stage";
}

// The boss dies one frame into a 0.5 s attack that cools down in 0.1 s. Alive, it would attack
// again within the 1.5 s that follow.
TEST_F(BossDeathTest, DyingMidAttackFallsAndPlaysNoMoreAttacks) {
    Target(Vec3(3.0f, 0.0f, 0.0f));
    TestBoss& boss =
        Boss(Vec3(0.0f), {.health = 50, .attacks = {Attack(BossAttackType::MeleeAttack, 1, 4.0f, 0.1f, 0.5f)}});
    Frames(1);
    boss.Activate();
    Frames(1);
    ASSERT_EQ(Started().size(), 1u);
    boss.TakeDamage(50);
    Run(1.5f);
    EXPECT_EQ(Started().size(), 1u);
    EXPECT_TRUE(boss.GetGameObject().GetComponent<Animator>()->IsInState("Death 1"));
    // The hold for the animation is released even though the boss is dead, so this flag does not
    // tell a dead boss from a live one.
    EXPECT_TRUE(boss.CanAttack());
}

// A boss that has not been activated ignores damage, so a hit of 500 leaves its health at 100.
TEST_F(BossDeathTest, WaitingForItsTurnItCannotBeHurt) {
    TestBoss& boss = Boss(Vec3(0.0f), {.health = 100, .attacks = {}});
    boss.TakeDamage(500);
    EXPECT_FALSE(boss.Died());
    EXPECT_EQ(boss.Health(), 100);
    EXPECT_EQ(defeats, 0);
    boss.Activate();
    boss.Activate();
    EXPECT_EQ(Controller().EnemiesCount(), 1) << "a second activation changes nothing";
}

// A chance of 100 or 0 makes the outcome certain, whatever the random seed. The expected value is
// the total once the drops have finished.
struct JetonCase {
    const char* name;
    int procent;
    int expected;
};

class BossJetonTest : public BossArena, public ::testing::WithParamInterface<JetonCase> {};

TEST_P(BossJetonTest, DropsItsJetonsOneAfterAnotherWhenTheRollSucceeds) {
    const JetonCase& c = GetParam();
    TestBoss& boss =
        ActiveBoss(Vec3(0.0f), {.health = 10, .attacks = {}, .jetonsOnDeath = 4, .jetonDropProcent = c.procent});
    Frames(1);
    boss.TakeDamage(10);
    EXPECT_EQ(Count("Jeton"), c.expected == 0 ? 0 : 1) << "the first at once, the rest 0.05 s apart";
    // Four jetons 0.05 s apart are all out by about 0.15 s, so 0.3 s leaves room to spare and
    // would also reveal a fifth.
    Run(0.3f);
    EXPECT_EQ(Count("Jeton"), c.expected);
    EXPECT_EQ(Count("Resource"), 0) << "bosses drop no resources";
    EXPECT_EQ(Count("HealthPickup"), 0);
}

INSTANTIATE_TEST_SUITE_P(Chances, BossJetonTest,
                         ::testing::Values(JetonCase{"Always", 100, 4}, JetonCase{"Never", 0, 0}),
                         [](const auto& named) { return std::string(named.param.name); });

} // namespace
} // namespace holdout::bosstest
