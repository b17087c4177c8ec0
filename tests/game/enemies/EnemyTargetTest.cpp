/*
 * Checks which target a zombie walks to and what its blow hits. Targets are placed around a
 * zombie, and after a target pass the destination of its NavAgent is read, which shows the choice
 * without waiting for it to walk. Most zombies here have speed 0, so distances stay as they were
 * laid out. The strike tests read the list of damage that each TargetDouble has taken.
 */
#include <gtest/gtest.h>

#include <vector>

#include "tests/game/enemies/EnemyTestSupport.h"

namespace holdout::enemytest {
namespace {

using Priority = AttackPriorityForZombie;
using EnemyTargetTest = ArenaFixture;

struct ChoiceCase {
    const char* name;
    Priority first;
    Priority second;
    int chosen; // 0: the first created (the query returns it first), 1: the second
};

class EnemyTargetChoiceTest : public ArenaFixture, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(EnemyTargetChoiceTest, HeadsForTheHighestPriorityAndTheFirstFoundAmongEquals) {
    const ChoiceCase& c = GetParam();
    // The two targets mirror each other, both 5 units away and inside the range of 10, so distance
    // cannot decide between them. That leaves priority and the order of creation.
    TargetDouble& a = Target(Vec3(4.0f, 0.0f, 3.0f), c.first);
    TargetDouble& b = Target(Vec3(-4.0f, 0.0f, -3.0f), c.second);
    TestZombie& zombie = LiveZombie(Vec3(0.0f), {.checkTargetsRange = 10.0f}, 0.0f);
    // The house is put far off in another spot. A zombie that found no target would head there and
    // fail the comparison, so it cannot pass by accident.
    zombie.SetupTargetPos(Vec3(30.0f, 0.0f, 30.0f));
    Run(1.6f); // a pass after the targets were in the physics world
    const Vec3 expected = (c.chosen == 0 ? a : b).Position();
    const Vec3 destination = zombie.GetGameObject().GetComponent<NavAgent>()->Destination();
    EXPECT_NEAR(destination.x, expected.x, 1e-3f);
    EXPECT_NEAR(destination.z, expected.z, 1e-3f);
    EXPECT_NEAR(destination.y, zombie.GetTransform().Position().y, 1e-3f) << "at its own height";
}

// The higher priority comes first in one case and second in two others, so neither "take the
// first" nor "take the last" would pass them all. The equal pairs then settle that a tie goes to
// the first.
INSTANTIATE_TEST_SUITE_P(Priorities, EnemyTargetChoiceTest,
                         ::testing::Values(ChoiceCase{"EqualHouses", Priority::House, Priority::House, 0},
                                           ChoiceCase{"EqualHeroes", Priority::Player, Priority::Player, 0},
                                           ChoiceCase{"HeroOverHouse", Priority::House, Priority::Player, 1},
                                           ChoiceCase{"AllyOverTower", Priority::AIHumans, Priority::Tower, 0},
                                           ChoiceCase{"TowerOverFence", Priority::Fence, Priority::Tower, 1}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(EnemyTargetTest, WithNothingInRangeHeadsForTheHouse) {
    // This hero would outrank the house but stands 40 units away, four times the search range.
    Target(Vec3(40.0f, 0.0f, 0.0f), Priority::Player);
    TestZombie& zombie = Zombie(Vec3(0.0f), {.checkTargetsRange = 10.0f}, 0.0f);
    zombie.SetupTargetPos(Vec3(-12.0f, 0.0f, 5.0f));
    zombie.ReEnable(1.0f);
    Run(0.2f);
    const Vec3 destination = zombie.GetGameObject().GetComponent<NavAgent>()->Destination();
    EXPECT_NEAR(destination.x, -12.0f, 1e-3f);
    EXPECT_NEAR(destination.z, 5.0f, 1e-3f);
}

struct FenceCase {
    const char* name;
    bool fencesBuilt;
    bool toFence;
};

class EnemyFenceTest : public ArenaFixture, public ::testing::WithParamInterface<FenceCase> {};

TEST_P(EnemyFenceTest, WhileTheFenceLineStandsHeadsForTheNearestBuiltFenceEvenWithTheHeroNear) {
    const FenceCase& c = GetParam();
    if (c.fencesBuilt) {
        BuildFences();
    }
    // The hero is one unit from the zombie and well in range, while the expected fence point at z
    // = 20 is 15 units away and outside the range of 10. Standing fences must therefore win over
    // both priority and range.
    TargetDouble& hero = Target(Vec3(1.0f, 0.0f, 5.0f), Priority::Player);
    TestZombie& zombie = Zombie(Vec3(0.0f, 0.0f, 5.0f), {.checkTargetsRange = 10.0f}, 0.0f);
    zombie.SetupTargetPos(Vec3(0.0f));
    // The targets need to be in the physics world before the zombie makes its first pass. Enabled
    // at once, it could miss the hero and the "Down" case would see the house as destination.
    Frames(2);
    zombie.ReEnable(1.0f);
    Run(0.2f);
    const Vec3 expected = c.toFence ? Vec3(0.0f, 0.0f, 20.0f) : hero.Position();
    const Vec3 destination = zombie.GetGameObject().GetComponent<NavAgent>()->Destination();
    EXPECT_NEAR(destination.x, expected.x, 1e-3f);
    EXPECT_NEAR(destination.z, expected.z, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(FenceLine, EnemyFenceTest,
                         ::testing::Values(FenceCase{"Standing", true, true}, FenceCase{"Down", false, false}),
                         [](const auto& row) { return std::string(row.param.name); });

// A gate knocked down keeps the trigger that opens it for the hero; a zombie that chose it could never
// strike it and would hold its wave open for good.
TEST_F(EnemyTargetTest, ATargetKnownOnlyByATriggerIsPassedOver) {
    // A Tower 3 units away would normally be chosen over the house, so its trigger collider is the
    // one thing that can make the zombie pass it by.
    Target(Vec3(3.0f, 0.0f, 0.0f), Priority::Tower, true);
    TestZombie& zombie = LiveZombie(Vec3(0.0f), {.checkTargetsRange = 10.0f}, 0.0f);
    zombie.SetupTargetPos(Vec3(-12.0f, 0.0f, 5.0f));
    Run(1.6f);
    const Vec3 destination = zombie.GetGameObject().GetComponent<NavAgent>()->Destination();
    EXPECT_NEAR(destination.x, -12.0f, 1e-3f) << "on to the house";
    EXPECT_NEAR(destination.z, 5.0f, 1e-3f);
}

TEST_F(EnemyTargetTest, StrikesEverythingSolidInReachWhenTheAttackLands) {
    // Three targets stand 1 unit from the zombie, inside its damage range of 1.5, and the far one
    // at 4 units is outside. They differ in priority on purpose: the blow goes by reach and solid
    // colliders, not by which target was chosen.
    TargetDouble& near = Target(Vec3(1.0f, 0.0f, 0.0f), Priority::House);
    TargetDouble& twoColliders = Target(Vec3(0.0f, 0.0f, 1.0f), Priority::Tower, false, 2);
    TargetDouble& triggerOnly = Target(Vec3(-1.0f, 0.0f, 0.0f), Priority::Tower, true);
    TargetDouble& far = Target(Vec3(0.0f, 0.0f, -4.0f), Priority::Player);
    TestZombie& zombie =
        Zombie(Vec3(0.0f), {.damage = 7.0f, .damageRange = 1.5f, .checkTargetsRange = 2.0f, .attackDelay = 3.0f}, 0.0f);
    Frames(2);
    zombie.ReEnable(1.0f);
    // Long enough to come alive and begin an attack, too short for the blow to land. Damage is
    // dealt partway through the clip, not when it starts.
    Frames(3);
    ASSERT_FALSE(zombie.CanAttack()) << "standing at its target, it attacks";
    EXPECT_TRUE(near.taken.empty()) << "the blow has not landed yet";

    Run(1.0f); // past the key time of the attack clip
    EXPECT_EQ(near.taken, std::vector<float>{7.0f});
    EXPECT_EQ(twoColliders.taken, (std::vector<float>{7.0f, 7.0f})) << "listed once per collider in reach";
    EXPECT_TRUE(triggerOnly.taken.empty());
    EXPECT_TRUE(far.taken.empty());

    Run(1.0f);
    EXPECT_EQ(near.taken.size(), 1u) << "the next attack waits for the attack delay";
    // About four seconds have passed since the zombie was enabled. The second attack may start
    // after the delay of 3 seconds, and the remaining second lets its blow land too.
    Run(2.0f);
    EXPECT_EQ(near.taken.size(), 2u);
}

TEST_F(EnemyTargetTest, ADeadZombieStrikesNothing) {
    TargetDouble& near = Target(Vec3(1.0f, 0.0f, 0.0f), Priority::House);
    TestZombie& zombie = LiveZombie(Vec3(0.0f), {.damageRange = 1.5f}, 0.0f);
    zombie.TakeDamage(100);
    // Calls the strike directly, as if the blow landed just after death, with a target in reach.
    // The two seconds that follow show that no attack starts later from the dead body either.
    zombie.CheckForEnemies();
    Run(2.0f);
    EXPECT_TRUE(near.taken.empty());
}

} // namespace
} // namespace holdout::enemytest
