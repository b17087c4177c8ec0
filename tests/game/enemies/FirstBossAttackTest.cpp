/*
 * Checks how a boss picks its next attack from its table and what holds it back: distance,
 * cooldown, the animation still playing, or a pause. The tests that let it fight place a target,
 * build a sleeping boss with Boss, wake it with Activate, step the engine, and then read
 * Started(), the log of attacks begun with their names and times. The lookup and freeze tests call
 * the boss directly and step no frames. Two flags share a name: the boss's CanAttack() says no
 * animation holds it, while an entry's CanAttack says that attack has cooled down.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/base/signals/FlowSignals.h"
#include "tests/game/enemies/BossTestSupport.h"

namespace holdout::bosstest {
namespace {

// Far longer than the longest run here, 2.5 s, so an attack used once stays unavailable until its
// test ends.
constexpr float LongCooldown = 60.0f;

// The table of the document's example: slam up close, stones from farther off.
std::vector<BossAttack> SlamAndStones(float animation = 1.0f) {
    // The order matters. At 3 units both reaches, 4 and 20, cover the target, and the slam is
    // chosen because it stands first.
    return {Attack(BossAttackType::MeleeAttack, 1, 4.0f, LongCooldown, animation),
            Attack(BossAttackType::RangeAttack, 1, 20.0f, LongCooldown, animation)};
}

// One row of the choice test. The boss stands at the origin and the target on the x axis, so
// targetDistance is also the distance between them. The name becomes part of the test's name, so
// it must be unique and free of spaces.
struct ChoiceCase {
    const char* name;
    float targetDistance;
    bool slamCooling;
    const char* expected; // null: nothing is in reach
};

class BossAttackChoiceTest : public BossArena, public ::testing::WithParamInterface<ChoiceCase> {};
using BossAttackTest = BossArena;

// At 10 units the slam's reach of 4 falls short and the stones' 20 covers it. At 3 the slam is
// taken, or the stones if the slam is switched off. At 25 neither reaches.
TEST_P(BossAttackChoiceTest, PlaysTheFirstReadyAttackWhoseReachCoversTheDistance) {
    const ChoiceCase& c = GetParam();
    Target(Vec3(c.targetDistance, 0.0f, 0.0f));
    TestBoss& boss = Boss(Vec3(0.0f), {.attacks = SlamAndStones()});
    if (c.slamCooling) {
        // Switches the slam off by hand before the boss wakes, so the case needs no earlier slam
        // to start a cooldown.
        boss.SwitchAttackAvailability(BossAttackType::MeleeAttack, 1, false);
    }
    Frames(1);
    boss.Activate();
    // Half the 1 s animation, so a boss that attacked is still standing when the checks below run.
    Run(0.5f);
    // The case with no attack has to return here, since there is no first entry in Started() to
    // look at. The boss must still be free to attack once something comes into reach.
    if (c.expected == nullptr) {
        EXPECT_TRUE(Started().empty());
        EXPECT_TRUE(boss.CanAttack());
        return;
    }
    ASSERT_FALSE(Started().empty());
    EXPECT_EQ(Started().front().name, c.expected);
    EXPECT_FALSE(boss.CanAttack()) << "standing for the animation";
    EXPECT_TRUE(boss.GetGameObject().GetComponent<NavAgent>()->IsStopped());
}

INSTANTIATE_TEST_SUITE_P(Distances, BossAttackChoiceTest,
                         ::testing::Values(ChoiceCase{"FarOffThrowsStones", 10.0f, false, "RangeAttack1"},
                                           ChoiceCase{"UpCloseSlams", 3.0f, false, "MeleeAttack1"},
                                           ChoiceCase{"UpCloseWhileTheSlamCoolsThrowsStones", 3.0f, true,
                                                      "RangeAttack1"},
                                           ChoiceCase{"BeyondEveryReachWalksOn", 25.0f, false, nullptr}),
                         [](const auto& named) { return std::string(named.param.name); });

// The slam starts at about 0 s and the stones at about 1 s, when the slam's animation ends. The
// stones' animation ends at about 2 s, so at 2.5 s the boss is free again with both entries
// cooling for 60 s.
TEST_F(BossAttackTest, StandsForEachAnimationAndThenTakesTheNextReadyAttack) {
    Target(Vec3(3.0f, 0.0f, 0.0f));
    TestBoss& boss = Boss(Vec3(0.0f), {.attacks = SlamAndStones(1.0f)});
    Frames(1);
    boss.Activate();
    Run(2.5f);
    ASSERT_EQ(Started().size(), 2u);
    EXPECT_EQ(Started()[0].name, "MeleeAttack1");
    EXPECT_EQ(Started()[1].name, "RangeAttack1") << "the slam is cooling down";
    // The gap equals the first animation's length. The tolerance of 2.5 frames, about 0.04 s,
    // allows for changes that only happen on whole steps.
    EXPECT_NEAR(Started()[1].time - Started()[0].time, 1.0, 2.5 * Frame);
    EXPECT_TRUE(boss.CanAttack()) << "both attacks cool down, so it walks";
    EXPECT_FALSE(boss.GetGameObject().GetComponent<NavAgent>()->IsStopped());
    EXPECT_FALSE(boss.ReturnAttackByType(BossAttackType::MeleeAttack, 1)->CanAttack);
    EXPECT_FALSE(boss.ReturnAttackByType(BossAttackType::RangeAttack, 1)->CanAttack);
}

// Here the cooldown of 0.4 s is shorter than the animation of 1 s. At 0.7 s the entry is ready but
// the boss is not. At 1.2 s the second slam has begun, and a third is not due until about 2 s.
TEST_F(BossAttackTest, AnAttackReadyBeforeItsAnimationEndsIsChosenAgainWhenTheAnimationEnds) {
    Target(Vec3(3.0f, 0.0f, 0.0f));
    TestBoss& boss =
        Boss(Vec3(0.0f), {.attacks = {Attack(BossAttackType::MeleeAttack, 1, 4.0f, /*cooldown*/ 0.4f, 1.0f)}});
    Frames(1);
    boss.Activate();
    Run(0.7f);
    ASSERT_EQ(Started().size(), 1u);
    EXPECT_TRUE(boss.ReturnAttackByType(BossAttackType::MeleeAttack, 1)->CanAttack) << "cooled down already";
    EXPECT_FALSE(boss.CanAttack()) << "but the animation still plays";
    Run(0.5f);
    ASSERT_EQ(Started().size(), 2u);
    EXPECT_NEAR(Started()[1].time - Started()[0].time, 1.0, 2.5 * Frame);
}

// The 1 s run spans many cooldowns of 0.1 s, so this also shows that no timer turns on an entry
// that was off from the start.
TEST_F(BossAttackTest, AnAttackAuthoredNotReadyIsNeverChosen) {
    Target(Vec3(3.0f, 0.0f, 0.0f));
    BossAttack blocked = Attack(BossAttackType::MeleeAttack, 1, 4.0f, 0.1f, 0.2f);
    blocked.CanAttack = false;
    TestBoss& boss = Boss(Vec3(0.0f), {.attacks = {blocked}});
    Frames(1);
    boss.Activate();
    Run(1.0f);
    EXPECT_TRUE(Started().empty());
}

// Kind and number together form the key, and the table may hold the same key twice. A lookup
// returns the first match, or nothing when there is none, while switching availability touches all
// matches.
TEST_F(BossAttackTest, TheTableIsLookedUpByKindAndNumber) {
    TestBoss& boss = Boss(Vec3(0.0f), {.attacks = {Attack(BossAttackType::MeleeAttack, 1, 4.0f, 1.0f, 1.0f, 2.0f),
                                                   Attack(BossAttackType::MeleeAttack, 2, 4.0f, 1.0f, 1.0f, 5.0f),
                                                   Attack(BossAttackType::MeleeAttack, 2, 9.0f, 1.0f, 1.0f, 7.0f),
                                                   Attack(BossAttackType::BonusAttack, 0, 9.0f, 1.0f, 1.0f)}});
    EXPECT_FLOAT_EQ(boss.ReturnAttackByType(BossAttackType::MeleeAttack, 2)->Range, 5.0f) << "the first of two";
    EXPECT_FALSE(boss.ReturnAttackByType(BossAttackType::RangeAttack, 1).has_value());
    // Number 0 adds no digit to the name, while number 2 gives MeleeAttack2.
    EXPECT_EQ(boss.ReturnAttackByType(BossAttackType::BonusAttack, 0)->Name(), "BonusAttack");
    EXPECT_EQ(boss.ReturnAttackByType(BossAttackType::MeleeAttack, 2)->Name(), "MeleeAttack2");

    boss.SwitchAttackAvailability(BossAttackType::MeleeAttack, 2, false);
    EXPECT_TRUE(boss.Attacks()[0].CanAttack);
    EXPECT_FALSE(boss.Attacks()[1].CanAttack);
    EXPECT_FALSE(boss.Attacks()[2].CanAttack) << "every entry of that kind and number";
    // At 3 units all the reaches are long enough, and the entry returned is the slam numbered 1,
    // which was left switched on.
    EXPECT_EQ(boss.CheckAttacksByDestination(3.0f)->AttackCount, 1) << "the blocked slams are passed over";
}

TEST_F(BossAttackTest, ChoosesNothingWhilePausedAndAttacksOnceThePauseLifts) {
    Target(Vec3(3.0f, 0.0f, 0.0f));
    TestBoss& boss = Boss(Vec3(0.0f), {.attacks = SlamAndStones()});
    Frames(1);
    boss.Activate();
    // Fired straight after waking, with no frame between, so no attack can begin before the pause
    // takes hold.
    Bus().Fire(Pause{.value = true});
    Run(1.0f);
    EXPECT_TRUE(Started().empty());
    EXPECT_FALSE(boss.GetGameObject().GetComponent<NavAgent>()->Enabled());
    EXPECT_FLOAT_EQ(boss.GetGameObject().GetComponent<Animator>()->Speed(), 0.0f);
    EXPECT_TRUE(boss.GetGameObject().GetComponent<RigidBody>()->IsKinematic());

    Bus().Fire(Pause{.value = false});
    Run(0.5f);
    ASSERT_FALSE(Started().empty());
    EXPECT_EQ(Started().front().name, "MeleeAttack1");
}

TEST_F(BossAttackTest, WokenDuringAPauseItNeverHeardItStandsUntilThePauseLifts) {
    Target(Vec3(3.0f, 0.0f, 0.0f));
    TestBoss& boss = Boss(Vec3(0.0f), {.attacks = SlamAndStones()});
    Frames(1);
    // Hidden and asleep, the boss does not listen for pauses: the controller remembers this one.
    Bus().Fire(Pause{.value = true});
    // Waking has to pick up the pause already in force, because the signal came before the boss
    // was listening. Lifting the pause later reaches it as a signal, since by then it is awake.
    boss.Activate();
    Run(1.0f);
    EXPECT_TRUE(boss.IsPaused());
    EXPECT_TRUE(Started().empty());
    EXPECT_FALSE(boss.GetGameObject().GetComponent<NavAgent>()->Enabled());
    EXPECT_TRUE(boss.GetGameObject().GetComponent<RigidBody>()->IsKinematic());

    Bus().Fire(Pause{.value = false});
    Run(0.5f);
    EXPECT_FALSE(Started().empty());
}

// Each freeze gives half of the full speed of 4, not half of the current speed. Freezing, thawing
// and freezing again therefore reads 2, 4, 2, and the first freeze is set before the boss wakes.
// The agent's speed changes at once, so no frames are needed.
TEST_F(BossAttackTest, FrozenItWalksAtHalfSpeed) {
    TestBoss& boss = Boss(Vec3(0.0f), {.attacks = {}}, 4.0f);
    boss.SetIsFrozen(true);
    boss.Activate();
    auto* agent = boss.GetGameObject().GetComponent<NavAgent>();
    EXPECT_FLOAT_EQ(agent->MaxSpeed(), 2.0f) << "frozen while it waited";
    boss.SetIsFrozen(false);
    EXPECT_FLOAT_EQ(agent->MaxSpeed(), 4.0f);
    boss.SetIsFrozen(true);
    EXPECT_TRUE(boss.IsFrozen());
    EXPECT_FLOAT_EQ(agent->MaxSpeed(), 2.0f);
}

} // namespace
} // namespace holdout::bosstest
