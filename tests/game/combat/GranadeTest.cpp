#include <gtest/gtest.h>

#include <vector>

#include "tests/game/combat/ProjectileTestSupport.h"

namespace holdout::projectiletest {
namespace {

using enemytest::TestZombie;

// Shared by Launched and the checks, so a hit zombie is expected to have lost exactly this much,
// which also rules out a second hit.
constexpr int ShotDamage = 40;

class GranadeTest : public ProjectileFixture {
protected:
    // Speed 15 and range 3, as a launcher's template would have them.
    Granade& Launched(Vec3 from, Vec3 target, StandInWeapon& weapon, const std::vector<BuffTypes>* buffs = nullptr) {
        Granade& granade = MakeGranade(from);
        // The middle control point is the midpoint raised by 5, which makes the path an arc: from
        // the origin to (0, 0, 10) it is (0, 5, 5).
        const Vec3 middle = (from + target) * 0.5f + Vec3(0.0f, 5.0f, 0.0f);
        granade.Fly(target, &weapon, buffs, ShotDamage, {from, middle, target});
        return granade;
    }
};

struct FlightCase {
    const char* name;
    float distance;
    float seconds;
};

class GranadeFlightTest : public GranadeTest, public ::testing::WithParamInterface<FlightCase> {};

// The throw takes distance / speed, but never less than half a second; the burst comes at the end of
// the curve and the grenade is back in its pool right after.
TEST_P(GranadeFlightTest, FliesItsTimeThenBurstsAtTheTarget) {
    const FlightCase& c = GetParam();
    const Vec3 target(0.0f, 0.0f, c.distance);
    TestZombie& zombie = StandingZombie(target);
    StandInWeapon& weapon = MakeWeapon();
    std::vector<TriggerParticles>& bursts = RecordParticles();
    Granade& granade = Launched(Vec3(0.0f), target, weapon);
    EXPECT_FLOAT_EQ(granade.FlightSeconds(), c.seconds);

    // The two runs bracket the landing by a tenth of a second on each side: a 0.5 s flight is
    // checked at 0.4 s, still in the air, and at 0.6 s, already burst.
    Run(c.seconds - 0.1f);
    EXPECT_EQ(DamageTaken(zombie), 0);
    EXPECT_TRUE(bursts.empty());
    EXPECT_TRUE(granade.GetGameObject().ActiveSelf());

    Run(0.2f);
    EXPECT_EQ(DamageTaken(zombie), ShotDamage);
    // Fatal on purpose, because the lines below index the first burst.
    ASSERT_EQ(bursts.size(), 1u);
    EXPECT_EQ(bursts[0].particleType, ParticleType::RocketExplosion);
    EXPECT_EQ(bursts[0].emitCount, 0);
    EXPECT_EQ(bursts[0].direction, Vec3(0.0f));
    EXPECT_NEAR(glm::distance(bursts[0].emitPosition, target), 0.0f, 1e-3f);
    EXPECT_FALSE(granade.GetGameObject().ActiveSelf());
    EXPECT_EQ(weapon.PoolSize(), 1u);
}

// At speed 15, one unit would take about 0.07 s and is raised to the minimum, 7.5 units take
// exactly 0.5 s, and 30 units take 2 s.
INSTANTIATE_TEST_SUITE_P(Distances, GranadeFlightTest,
                         ::testing::Values(FlightCase{"OneUnitAway", 1.0f, Granade::MinFlightSeconds},
                                           FlightCase{"ExactlyTheMinimum", 7.5f, 0.5f}, FlightCase{"Far", 30.0f, 2.0f}),
                         [](const ::testing::TestParamInfo<FlightCase>& param) {
                             return std::string(param.param.name);
                         });

// Zombies within the blast take the damage, those outside none, and a boss none at all.
TEST_F(GranadeTest, TheBlastHurtsZombiesInRangeButNoBoss) {
    // Ten units at speed 15 take about 0.67 s, so the 1.5 s run covers the whole flight and the
    // burst. With a range of 3, the zombie at 2.5 is inside and the one at 4 is outside; the boss
    // stands just 1 away, so distance cannot be what spares it.
    const Vec3 target(0.0f, 0.0f, 10.0f);
    TestZombie& atCentre = StandingZombie(target);
    TestZombie& inRange = StandingZombie(target + Vec3(2.5f, 0.0f, 0.0f));
    TestZombie& outside = StandingZombie(target + Vec3(0.0f, 0.0f, 4.0f));
    TestBoss& boss = Boss(target + Vec3(-1.0f, 0.0f, 0.0f));
    StandInWeapon& weapon = MakeWeapon();
    Launched(Vec3(0.0f), target, weapon);
    Run(1.5f);
    EXPECT_EQ(DamageTaken(atCentre), ShotDamage);
    EXPECT_EQ(DamageTaken(inRange), ShotDamage);
    EXPECT_EQ(DamageTaken(outside), 0);
    EXPECT_TRUE(boss.taken.empty());
}

TEST_F(GranadeTest, ImpulseIsRememberedFromTheBuffList) {
    StandInWeapon& weapon = MakeWeapon();
    const std::vector<BuffTypes> without{BuffTypes::Fire};
    const std::vector<BuffTypes> with{BuffTypes::Fire, BuffTypes::Impulse};
    EXPECT_FALSE(Launched(Vec3(0.0f), Vec3(0.0f, 0.0f, 5.0f), weapon, &without).HasImpulse());
    EXPECT_TRUE(Launched(Vec3(0.0f), Vec3(0.0f, 0.0f, 5.0f), weapon, &with).HasImpulse());
}

TEST_F(GranadeTest, AGrenadeWhoseWeaponIsGoneBurstsThenDestroysItself) {
    const Vec3 target(0.0f, 0.0f, 5.0f);
    TestZombie& zombie = StandingZombie(target);
    StandInWeapon& weapon = MakeWeapon();
    // Held through a Ref rather than a plain reference, because the grenade is expected to be
    // destroyed and the Ref can still be asked afterwards whether its object exists.
    const Ref<Granade> granade(Launched(Vec3(0.0f), target, weapon));
    ActiveScene().Destroy(weapon.GetGameObject());
    Run(1.5f);
    EXPECT_EQ(DamageTaken(zombie), ShotDamage);
    EXPECT_FALSE(granade);
}

} // namespace
} // namespace holdout::projectiletest
