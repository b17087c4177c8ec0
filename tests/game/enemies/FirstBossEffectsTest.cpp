/*
 * Checks what boss attacks do to the arena: warning circles on the ground, slams, thrown stones
 * and summoned zombies. The circle placement tests call ShowArea on a boss, while the slam, stone
 * and summon tests fire the attack's signal themselves, so no boss is needed. Each signal carries
 * its place and an optional particle emitter, and the object that handles it must be in the scene
 * before it is fired. Results are read from the targets' lists of damage taken, from object counts
 * and from particle counts.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "game/base/signals/EnemySignals.h"
#include "game/enemies/AOEAttack.h"
#include "game/enemies/BossDamageArea.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/ThrowObjects.h"
#include "tests/game/enemies/BossTestSupport.h"

namespace holdout::bosstest {
namespace {

using BossEffectsTest = BossArena;

// The order is that of the scene's search. The ring test pairs it index by index with the attack
// positions, so it relies on circles being found in the order they were made.
std::vector<GameObject*> Circles(Scene& scene) {
    std::vector<GameObject*> circles;
    for (BossDamageArea* area : scene.FindObjectsOfType<BossDamageArea>()) {
        circles.push_back(&area->GetGameObject());
    }
    return circles;
}

// The first position is the centre, followed by the four corners of a square 2 units out and then
// the middles of its sides.
TEST_F(BossEffectsTest, ShowAreaPutsCirclesOnTheRingRoundTheSlamAndLiftsItsCentreEachTime) {
    Target(Vec3(6.0f, 0.0f, -3.0f));
    // The target is 2 units away, within the slam's reach of 4, and the 5 s animation keeps the
    // boss in place during the checks.
    TestBoss& boss = Boss(Vec3(4.0f, 0.0f, -3.0f),
                          {.attacks = {Attack(BossAttackType::MeleeAttack, 1, 4.0f, 60.0f, 5.0f, /*range*/ 1.5f)}});
    boss.SetDamageArea(Template("ArenaCircle"));
    Frames(1);
    boss.Activate();
    Run(0.2f);
    ASSERT_EQ(Started().size(), 1u);
    // Copied before ShowArea is called, because that call raises the boss's own attack position.
    const Vec3 centre = boss.AttackPosition();
    EXPECT_NEAR(glm::distance(centre, boss.GetTransform().Position()), 0.0f, 0.05f) << "a slam centres on the boss";

    boss.ShowArea(9);
    const Vec3 lifted = centre + Vec3(0.0f, 0.1f, 0.0f);
    const std::vector<Vec3> expected{
        lifted,
        lifted + Vec3(-2, 0, -2),
        lifted + Vec3(-2, 0, 2),
        lifted + Vec3(2, 0, 2),
        lifted + Vec3(2, 0, -2),
        lifted + Vec3(-2, 0, 0),
        lifted + Vec3(0, 0, 2),
        lifted + Vec3(2, 0, 0),
        lifted + Vec3(0, 0, -2),
    };
    ASSERT_EQ(boss.AttackPositions().size(), expected.size());
    const std::vector<GameObject*> circles = Circles(ActiveScene());
    ASSERT_EQ(circles.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(glm::distance(boss.AttackPositions()[i], expected[i]), 0.0f, 1e-4f) << "circle " << i;
        EXPECT_NEAR(glm::distance(circles[i]->GetTransform().Position(), expected[i]), 0.0f, 1e-4f) << "circle " << i;
        const Vec3 scale = circles[i]->GetTransform().LocalScale();
        EXPECT_FLOAT_EQ(scale.x, 3.0f) << "twice the attack's range across";
        EXPECT_FLOAT_EQ(scale.y, 3.0f);
        // The circle is drawn in its local x and y plane, so its local z axis must be vertical.
        // Pointing up or down are both accepted.
        const Vec3 up = circles[i]->GetTransform().Rotation() * Vec3(0.0f, 0.0f, 1.0f);
        EXPECT_NEAR(std::abs(up.y), 1.0f, 1e-4f) << "the circle lies flat";
    }

    // A new call replaces the old positions instead of adding to them. The lift does add up: 0.1
    // for each of the two calls puts this circle 0.2 above the first centre.
    boss.ShowArea(1);
    ASSERT_EQ(boss.AttackPositions().size(), 1u);
    EXPECT_NEAR(boss.AttackPositions()[0].y, centre.y + 0.2f, 1e-5f);
}

// The count is kept within the table of offsets: 500 gives OffsetCount positions, and -3 gives
// none.
TEST_F(BossEffectsTest, ShowAreaAskingForMoreThanTheRingHoldsGetsTheWholeRing) {
    TestBoss& boss = ActiveBoss(Vec3(0.0f), {.attacks = {}});
    boss.ShowArea(500);
    ASSERT_EQ(boss.AttackPositions().size(), static_cast<std::size_t>(BossBase::OffsetCount));
    // AttackPosition() already includes the lift at this point, so the difference is the bare
    // offset.
    const Vec3 last = boss.AttackPositions().back() - boss.AttackPosition();
    EXPECT_FLOAT_EQ(last.z, -50.0f) << "the outermost square lies 50 units out";
    boss.ShowArea(-3);
    EXPECT_TRUE(boss.AttackPositions().empty());
}

// Filling takes the first second, the hold lasts until 1.5 s and shrinking until 2.5 s. The checks
// fall at 0.5, 1.2, 2.0 and 2.6 s. At 2.0 s half the shrinking is done, so the scale of 4 reads
// about 2.
TEST_F(BossEffectsTest, AWarningCircleFillsHoldsShrinksAndIsGone) {
    GameObject& circle = Template("ArenaCircle").Instantiate(ActiveScene(), Vec3(1.0f, 0.1f, 1.0f), Quat(1, 0, 0, 0));
    circle.GetTransform().SetLocalScale(Vec3(4.0f, 4.0f, 1.0f));
    // This reference turns false when the object is destroyed. The plain reference and the fill
    // pointer must not be used after that.
    Ref<GameObject> alive(&circle);
    Transform* fill = circle.GetTransform().Find("Fill");
    ASSERT_NE(fill, nullptr);
    circle.GetComponent<BossDamageArea>()->FillImage();
    EXPECT_FLOAT_EQ(fill->LocalScale().x, 0.0f);

    Run(0.5f);
    EXPECT_NEAR(fill->LocalScale().x, 0.5f, 0.05f) << "fills evenly over a second";
    Run(0.7f);
    EXPECT_NEAR(fill->LocalScale().x, 1.0f, 1e-4f);
    EXPECT_FLOAT_EQ(circle.GetTransform().LocalScale().x, 4.0f) << "held for half a second";
    Run(0.8f);
    ASSERT_TRUE(alive);
    EXPECT_NEAR(circle.GetTransform().LocalScale().x, 2.0f, 0.25f) << "halfway through shrinking";
    Run(0.6f);
    EXPECT_FALSE(alive) << "gone once it has shrunk";
}

// The slam is at (2, 0, 2) with a range of 3. The near target and the trigger one are 2 units
// away, the double one 1 unit and the far one 5.
TEST_F(BossEffectsTest, ASlamHurtsEverySolidTargetInItsRangeAndPlaysItsEffectThere) {
    GameObject& slamPoint = ActiveScene().CreateGameObject("AOEAttack");
    slamPoint.GetTransform().SetPosition(Vec3(2.0f, 0.0f, 2.0f));
    slamPoint.AddComponent<AOEAttack>();
    TargetDouble& near = Target(Vec3(4.0f, 0.0f, 2.0f));
    TargetDouble& ghost = Target(Vec3(2.0f, 0.0f, 4.0f), AttackPriorityForZombie::House, /*trigger*/ true);
    TargetDouble& far = Target(Vec3(7.0f, 0.0f, 2.0f));
    // Damage is dealt per collider, not per target, so two boxes on one object take 7 twice.
    TargetDouble& twice = Target(Vec3(2.0f, 0.0f, 1.0f), AttackPriorityForZombie::Fence, false, /*colliders*/ 2);
    ParticleEmitter& dust = Emitter("Dust");
    Frames(1);

    Bus().Fire(TriggerAOEAttack{.Damage = 7.0f, .Range = 3.0f, .Particle = Ref<ParticleEmitter>(&dust)});
    EXPECT_EQ(near.taken, std::vector<float>{7.0f});
    EXPECT_TRUE(ghost.taken.empty()) << "a trigger collider is not struck";
    EXPECT_TRUE(far.taken.empty());
    EXPECT_EQ(twice.taken, (std::vector<float>{7.0f, 7.0f})) << "one hit per collider in reach";
    EXPECT_EQ(dust.ParticleCount(), AOEAttack::DefaultParticles) << "no count given";
    EXPECT_NEAR(glm::distance(dust.GetTransform().Position(), Vec3(2.0f, 0.0f, 2.0f)), 0.0f, 1e-5f);

    // With a range of 0.5 the near target, whose closest face is 1.75 away, takes nothing more. No
    // emitter is named this time, so the slam must also work without an effect.
    Bus().Fire(TriggerAOEAttack{.Damage = 1.0f, .Range = 0.5f, .ParticleCount = 200});
    EXPECT_EQ(near.taken.size(), 1u) << "out of a smaller slam's range";
}

// Five stones are asked for but only two positions are given, so two fly. The target at x = -10
// has no circle and is spared.
TEST_F(BossEffectsTest, StonesFlyOnlyToTheCirclesShownAndHurtWhereTheyLand) {
    TargetDouble& hero = Target(Vec3(10.0f, 0.0f, 0.0f), AttackPriorityForZombie::Player, /*trigger*/ true);
    TargetDouble& bystander = Target(Vec3(0.0f, 0.0f, 10.0f));
    TargetDouble& spared = Target(Vec3(-10.0f, 0.0f, 0.0f));
    ParticleEmitter& burst = Emitter("Burst");
    Frames(1);
    const Vec3 from(0.0f, 5.0f, 0.0f);
    Bus().Fire(ThrowObject{.Count = 5,
                           .InstantiatePosition = from,
                           .TargetPositions = {Vec3(10.0f, 0.0f, 0.0f), Vec3(0.0f, 0.0f, 10.0f)},
                           .Particle = Ref<ParticleEmitter>(&burst)});
    EXPECT_EQ(Count("ArenaStone"), 2) << "only two circles to throw at";

    // 11.2 units at 20 units a second.
    Run(0.4f);
    EXPECT_TRUE(hero.taken.empty()) << "still in the air";
    // The flight takes 11.2 / 20, about 0.56 s. The check at 0.4 s finds the stones in the air,
    // and the one at 0.75 s finds them landed.
    Run(0.35f);
    EXPECT_EQ(hero.taken, std::vector<float>{9.0f}) << "trigger colliders are struck by stones";
    EXPECT_EQ(bystander.taken, std::vector<float>{9.0f});
    EXPECT_TRUE(spared.taken.empty());
    EXPECT_EQ(Count("ArenaStone"), 0) << "a stone is gone once it lands";
    // Both stones share one emitter, so the bursts of the two impacts add up.
    EXPECT_EQ(burst.ParticleCount(), 2 * ThrowObjects::ImpactParticles);
}

// Both parts of count are equal in each case, which fixes the number asked for. The degrees are
// the expected angles round the centre, and their number is the expected number of zombies.
struct SummonCase {
    const char* name;
    Vec2 count;
    std::vector<float> degrees;
};

class BossSummonTest : public BossArena, public ::testing::WithParamInterface<SummonCase> {};

// The number is rounded up for the zombies but not for the spacing. With 2.5, three zombies stand
// 360 / 2.5 = 144 degrees apart, which leaves a gap of only 72 between the last and the first.
TEST_P(BossSummonTest, SummonsCeilNZombiesSpacedByAFullTurnOverN) {
    const SummonCase& c = GetParam();
    GameObject& go = ActiveScene().CreateUnderConstruction("Caster", nullptr);
    // Tuned while still under construction, so the template, count and radius are in place before
    // the caster is finished and the signal arrives.
    go.AddComponent<TestCaster>().Tune(Template("Minion"), c.count, 4.0f);
    ActiveScene().FinishConstruction({&go});
    ParticleEmitter& smoke = Emitter("Smoke");
    const Vec3 centre(10.0f, 0.0f, -5.0f);
    Bus().Fire(CastEnemiesAround{.InstantiateCenter = centre, .ParticleOnInstantiate = Ref<ParticleEmitter>(&smoke)});

    const std::vector<Enemy*> summoned = ActiveScene().FindObjectsOfType<Enemy>();
    ASSERT_EQ(summoned.size(), c.degrees.size());
    for (std::size_t i = 0; i < summoned.size(); ++i) {
        const Vec3 offset = summoned[i]->GetTransform().Position() - centre;
        EXPECT_NEAR(glm::length(Vec2(offset.x, offset.z)), 4.0f, 1e-3f);
        float degrees = glm::degrees(std::atan2(offset.z, offset.x));
        // atan2 gives angles from -180 to 180, so 240 degrees comes out as -120 and gets a full
        // turn added. The small margin keeps a rounding error just below zero from turning 0 into
        // 360.
        degrees = degrees < -0.01f ? degrees + 360.0f : degrees;
        EXPECT_NEAR(degrees, c.degrees[i], 0.01f) << "zombie " << i;
        EXPECT_TRUE(summoned[i]->Died()) << "not alive before its moment";
    }
    // Each zombie adds 5 particles, so three give 15 and one gives 5.
    EXPECT_EQ(smoke.ParticleCount(), 5 * static_cast<int>(c.degrees.size()));

    // The zombies appear at once but count as dead until a short delay has passed, which 0.2 s
    // covers. Only then are their health and the controller's count of live enemies checked.
    Run(0.2f);
    for (Enemy* enemy : summoned) {
        EXPECT_FALSE(enemy->Died());
        EXPECT_EQ(enemy->Spawner(), nullptr) << "a summoned zombie belongs to no spawn point";
        EXPECT_EQ(enemy->Health(), 20) << "full editor health";
    }
    EXPECT_EQ(Controller().EnemiesCount(), static_cast<int>(c.degrees.size()));
}

INSTANTIATE_TEST_SUITE_P(Counts, BossSummonTest,
                         ::testing::Values(SummonCase{"ExactlyThree", {3.0f, 3.0f}, {0.0f, 120.0f, 240.0f}},
                                           SummonCase{"TwoAndAHalf", {2.5f, 2.5f}, {0.0f, 144.0f, 288.0f}},
                                           SummonCase{"One", {1.0f, 1.0f}, {0.0f}}),
                         [](const auto& named) { return std::string(named.param.name); });

} // namespace
} // namespace holdout::bosstest
