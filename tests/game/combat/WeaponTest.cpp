/*
 * Checks what each kind of weapon sends out when told to damage an enemy: where the projectile
 * starts, where it aims, which particle signal goes with it and whether it carries buffs. A shot
 * is read back from the flights recorded by stub bullets, and particle signals arrive over the bus
 * into a vector. Flights pile up during a test, so a loop over several weapons notes their number
 * before each shot and looks only at the entries after it. The pool tests use a bullet's Land to
 * send it back to its weapon.
 */
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/base/signals/CombatSignals.h"
#include "game/combat/GrenadeLauncher.h"
#include "game/combat/HeliGun.h"
#include "game/combat/Missile.h"
#include "game/combat/Shotgun.h"
#include "game/combat/Turret.h"
#include "tests/game/combat/CombatTestSupport.h"

namespace holdout::combattest {
namespace {

// Has no behaviour of its own; it gives the bus subscription an owner that lives in the scene.
class Probe final : public Behaviour {};

class WeaponTest : public CombatFixture {
protected:
    // Subscribes before a test body can build a weapon, so the particles of the very first shot
    // are already recorded.
    WeaponTest() {
        auto& probe = ActiveScene().CreateGameObject("Probe").AddComponent<Probe>();
        Bus().Sub<TriggerParticles>(probe, [this](TriggerParticles p) { particles.push_back(p); });
    }

    // Every launched projectile's flights, in the order the projectiles were made.
    std::vector<StubBullet::Flight> Flights() {
        std::vector<StubBullet::Flight> all;
        // Switched-off objects are not found, so a projectile that has landed in a pool drops out
        // together with its flights. An index taken from an earlier call holds only while nothing
        // lands in between.
        for (StubBullet* bullet : ActiveScene().FindObjectsOfType<StubBullet>()) {
            all.insert(all.end(), bullet->flights.begin(), bullet->flights.end());
        }
        return all;
    }
    int Projectiles() {
        // Counts objects, not flights: a projectile that is fired, pooled and fired again counts
        // once, which is how the pool test tells reuse from making a new one. Only scene roots are
        // looked at, so a projectile parented to another object would be missed.
        int count = 0;
        for (const auto& root : ActiveScene().Roots()) {
            if (root->GetGameObject().GetComponent<StubBullet>() != nullptr) {
                ++count;
            }
        }
        return count;
    }

    // Grows for the whole test unless cleared; the muzzle test empties it before each shot so that
    // the count belongs to one weapon.
    std::vector<TriggerParticles> particles;
};

// Compares axis by axis with a tolerance of 0.0001, so a failure shows which coordinate is off.
// The checks are not fatal, and the test goes on after a mismatch.
void ExpectNear(Vec3 actual, Vec3 expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

// The expected x values are in launch order: the straight pellet, the one a tenth farther from
// zero, then the one a tenth nearer.
struct ShotgunCase {
    float enemyX;
    std::vector<float> aimedX;
};

// The side pellets are shifted by a tenth of the enemy's world x: 20 gives 22 and 18, -10 gives
// -11 and -9, and 0 puts all three on one line. The weapon stands at the same x as its enemy, so a
// spread worked out from the offset between them would be zero and fail.
TEST_F(WeaponTest, ShotgunSpreadIsProportionalToTheEnemysWorldX) {
    const std::vector<ShotgunCase> cases = {
        {20.0f, {20.0f, 22.0f, 18.0f}},
        {0.0f, {0.0f, 0.0f, 0.0f}},
        {-10.0f, {-10.0f, -11.0f, -9.0f}},
    };
    for (const ShotgunCase& c : cases) {
        SCOPED_TRACE("enemy at x = " + std::to_string(c.enemyX));
        auto& gun = MakeWeapon<Shotgun>("TestShotgun", Vec3(c.enemyX, 0.0f, -8.0f));
        EnemyDouble& enemy = Enemy(Vec3(c.enemyX, 0.0f, 4.0f));
        const size_t before = Flights().size();
        gun.DamageEnemy(&enemy, 7);
        const auto flights = Flights();
        // This has to be fatal, because the loop below indexes three entries past the earlier
        // count.
        ASSERT_EQ(flights.size() - before, 3u);
        for (size_t i = 0; i < 3; ++i) {
            const auto& flight = flights[before + i];
            ExpectNear(flight.pos, Vec3(c.aimedX[i], 1.0f, 4.0f), "pellet " + std::to_string(i));
            ExpectNear(flight.start, gun.GetTransform().Position(), "pellets leave from the weapon itself");
            EXPECT_EQ(flight.damage, 7);
            // No waypoints: a pellet gets only a target position, unlike a grenade.
            EXPECT_TRUE(flight.path.empty());
        }
        // Each pellet launched before the next was taken, so none of them came back to the pool.
        EXPECT_EQ(gun.PoolSize(), 0u);
        ActiveScene().Destroy(gun.GetGameObject());
        ActiveScene().Destroy(enemy.GetGameObject());
        // Gives the destruction a frame to take effect before the next case builds its own gun and
        // enemy.
        Frames(1);
    }
}

// The muzzle effect of each weapon, always at the muzzle, and where its projectile starts.
struct MuzzleCase {
    std::string weapon;
    std::optional<ParticleType> effect; // none: no effect
    bool alongForward;                  // direction: the weapon's forward, else zero
    // The emitCount carried inside each signal, not the number of signals.
    int count;
    // How many signals one call to DamageEnemy fires: the shotgun sends one for each of its three
    // pellets, the grenade launcher none.
    int perShot;
    bool fromMuzzle; // the projectile starts at the muzzle, else at the weapon's position
};

TEST_F(WeaponTest, EachWeaponPlaysItsMuzzleEffectAndStartsItsProjectileWhereItShould) {
    const std::vector<MuzzleCase> cases = {
        {"TestPistol", ParticleType::Shoot, false, 0, 1, true},
        {"TestAK47", ParticleType::Shoot, false, 0, 1, true},
        {"TestUzi", ParticleType::Shoot, false, 0, 1, true},
        {"TestTurret", ParticleType::Shoot, true, Turret::SparkCount, 1, true},
        {"TestHeliGun", ParticleType::HeliGunParticle, false, 0, 1, true},
        {"TestShotgun", ParticleType::Shoot, false, 0, 3, false},
        {"TestP90", ParticleType::Shoot, false, 0, 1, false},
        {"TestArbalet", ParticleType::ArbaletParticle, true, 0, 1, false},
        {"TestGrenadeLauncher", std::nullopt, false, 0, 0, false},
    };
    EnemyDouble& enemy = Enemy(Vec3(3.0f, 0.0f, 10.0f));
    for (const MuzzleCase& c : cases) {
        SCOPED_TRACE(c.weapon);
        Weapon& gun = MakeWeapon(c.weapon, Vec3(1.0f, 0.0f, 0.0f));
        // A quarter turn about y moves forward away from its unrotated direction, so an effect
        // that ignored the weapon's rotation would not match.
        gun.GetTransform().SetEulerAngles(Vec3(0.0f, 90.0f, 0.0f));
        particles.clear();
        const size_t before = Flights().size();
        gun.DamageEnemy(&enemy, 5);
        const auto flights = Flights();
        // Asks for at least one new flight, not exactly one, since the shotgun adds three. Only
        // the first of them is checked for its start.
        ASSERT_GT(flights.size(), before);
        const Vec3 muzzle = gun.Muzzle()->Position();
        ExpectNear(flights[before].start, c.fromMuzzle ? muzzle : gun.GetTransform().Position(), "start");
        // For the grenade launcher this requires zero signals, so the loop below does not run and
        // the empty effect is never dereferenced.
        ASSERT_EQ(particles.size(), static_cast<size_t>(c.perShot));
        for (const TriggerParticles& p : particles) {
            EXPECT_EQ(p.particleType, *c.effect);
            EXPECT_EQ(p.emitCount, c.count);
            ExpectNear(p.emitPosition, muzzle, "emitted at the muzzle");
            ExpectNear(p.direction, c.alongForward ? gun.GetTransform().Forward() : Vec3(0.0f), "direction");
        }
        ActiveScene().Destroy(gun.GetGameObject());
        Frames(1);
    }
}

// The middle waypoint is the midpoint of start and target, lifted by five: from (0, 1, 0) to (4,
// 1, 8) the midpoint is (2, 1, 4), which becomes (2, 6, 4).
TEST_F(WeaponTest, GrenadeFliesAThreePointArcRaisedFiveUnitsAtItsMiddle) {
    auto& launcher = MakeWeapon<GrenadeLauncher>("TestGrenadeLauncher", Vec3(0.0f, 1.0f, 0.0f));
    EnemyDouble& enemy = Enemy(Vec3(4.0f, 0.0f, 8.0f));
    launcher.DamageEnemy(&enemy, 25);
    const auto flights = Flights();
    ASSERT_EQ(flights.size(), 1u);
    ASSERT_EQ(flights[0].path.size(), 3u);
    ExpectNear(flights[0].path[0], Vec3(0.0f, 1.0f, 0.0f), "from the launcher");
    ExpectNear(flights[0].path[1], Vec3(2.0f, 6.0f, 4.0f), "top of the arc");
    ExpectNear(flights[0].path[2], Vec3(4.0f, 1.0f, 8.0f), "at the enemy, raised by one");
    ExpectNear(flights[0].pos, Vec3(4.0f, 1.0f, 8.0f), "flies to the enemy");
    // The direction is level because launcher and target point are both at y = 1: (4, 1, 8) minus
    // (0, 1, 0) is (4, 0, 8).
    ExpectNear(flights[0].forward, glm::normalize(Vec3(4.0f, 0.0f, 8.0f)), "looks at the enemy");
    EXPECT_EQ(flights[0].damage, 25);
}

TEST_F(WeaponTest, HeliGunWithoutAMuzzlePlaysNoEffect) {
    auto& gun = MakeWeapon<HeliGun>("TestHeliGun");
    // The muzzle is removed after the gun is built, so its absence has to be noticed when the shot
    // is fired.
    gun.SetMuzzle(nullptr);
    EnemyDouble& enemy = Enemy(Vec3(0.0f, 0.0f, 6.0f));
    gun.DamageEnemy(&enemy, 5);
    EXPECT_TRUE(particles.empty());
    EXPECT_EQ(Flights().size(), 1u) << "the shot itself still leaves, from the weapon";
}

TEST_F(WeaponTest, AShotAtNoEnemyDoesNothing) {
    for (const char* name : {"TestPistol", "TestShotgun", "TestP90", "TestArbalet", "TestGrenadeLauncher"}) {
        SCOPED_TRACE(name);
        MakeWeapon(name).DamageEnemy(nullptr, 10);
    }
    // Checked once after the loop, so a stray projectile from any of the five weapons fails here,
    // without the trace naming which.
    EXPECT_EQ(Projectiles(), 0);
    EXPECT_TRUE(particles.empty());
}

// Who passes the buff list the player has won: hero weapons once a mount lets them, the grenade
// launcher always, the tower gun (never mounted) never.
struct BuffCase {
    std::string weapon;
    bool mounted;
    bool passes;
};

TEST_F(WeaponTest, BuffsTravelOnlyWithWeaponsAllowedToPassThem) {
    const std::vector<BuffCase> cases = {
        {"TestTurret", false, false},         {"TestPistol", false, false},        {"TestPistol", true, true},
        {"TestGrenadeLauncher", false, true}, {"TestGrenadeLauncher", true, true},
    };
    EnemyDouble& enemy = Enemy(Vec3(0.0f, 0.0f, 6.0f));
    for (const BuffCase& c : cases) {
        SCOPED_TRACE(c.weapon + (c.mounted ? " mounted" : " loose"));
        Weapon& gun = MakeWeapon(c.weapon);
        gun.CanReceiveBuffs(c.mounted);
        // The list reaches a weapon over the bus, so it is fired again for each case, after that
        // case's weapon exists.
        Bus().Fire(UpdateBuffs{.buffs = {BuffTypes::Fire, BuffTypes::Piercing}});
        // A weapon stores the list whether or not it may pass it on; the permission matters only
        // when a shot is launched. The loose pistol therefore reports both buffs here and still
        // sends a bullet without them.
        EXPECT_EQ(gun.Buffs(), (std::vector<BuffTypes>{BuffTypes::Fire, BuffTypes::Piercing}));
        const size_t before = Flights().size();
        gun.DamageEnemy(&enemy, 5);
        const auto flights = Flights();
        ASSERT_EQ(flights.size(), before + 1);
        EXPECT_EQ(flights.back().hadBuffs, c.passes);
        if (c.passes) {
            EXPECT_EQ(flights.back().buffs, (std::vector<BuffTypes>{BuffTypes::Fire, BuffTypes::Piercing}));
        }
        ActiveScene().Destroy(gun.GetGameObject());
        Frames(1);
    }
}

TEST_F(WeaponTest, PoolGrowsToTheMostInFlightAndKeepsThemAll) {
    auto& gun = MakeWeapon("TestPistol");
    EnemyDouble& enemy = Enemy(Vec3(0.0f, 0.0f, 6.0f));
    // Nothing lands during these shots, so each one finds the pool empty and has to make a new
    // projectile.
    for (int i = 0; i < 10; ++i) {
        gun.DamageEnemy(&enemy, 5);
    }
    // Collected while they are still flying, because once they land they are switched off and can
    // no longer be found this way.
    std::vector<StubBullet*> inFlight = ActiveScene().FindObjectsOfType<StubBullet>();
    EXPECT_EQ(inFlight.size(), 10u);
    EXPECT_EQ(gun.PoolSize(), 0u);

    for (StubBullet* bullet : inFlight) {
        bullet->Land();
    }
    EXPECT_EQ(gun.PoolSize(), 10u);
    EXPECT_TRUE(ActiveScene().FindObjectsOfType<StubBullet>().empty()) << "pooled projectiles are switched off";

    // A projectile handed back twice is pooled once.
    gun.AddInPool(*inFlight.front()->GetGameObject().GetComponent<Missile>());
    EXPECT_EQ(gun.PoolSize(), 10u);

    // The next ten shots reuse the pool: nothing new is made, and the first pooled goes out first.
    gun.DamageEnemy(&enemy, 5);
    EXPECT_TRUE(inFlight.front()->GetGameObject().ActiveSelf());
    for (int i = 1; i < 10; ++i) {
        gun.DamageEnemy(&enemy, 5);
    }
    // Ten objects after twenty shots: the second ten were all reuses.
    EXPECT_EQ(Projectiles(), 10);
    EXPECT_EQ(gun.PoolSize(), 0u);
    // An eleventh in flight at once grows the pool's stock by one.
    gun.DamageEnemy(&enemy, 5);
    EXPECT_EQ(Projectiles(), 11);
}

// The pool gives out its oldest entry first, so the destroyed bullet is met before the live one
// and has to be stepped over.
TEST_F(WeaponTest, APooledProjectileDestroyedMeanwhileIsSkipped) {
    auto& gun = MakeWeapon("TestPistol");
    EnemyDouble& enemy = Enemy(Vec3(0.0f, 0.0f, 6.0f));
    gun.DamageEnemy(&enemy, 5);
    gun.DamageEnemy(&enemy, 5);
    auto bullets = ActiveScene().FindObjectsOfType<StubBullet>();
    ASSERT_EQ(bullets.size(), 2u);
    bullets[0]->Land();
    bullets[1]->Land();
    ActiveScene().Destroy(bullets[0]->GetGameObject());
    Frames(1);
    EXPECT_EQ(gun.ReturnBullet(), bullets[1]->GetGameObject().GetComponent<Missile>());
}

// The aim point is the enemy's position with one added to y, so (-3, 0, 9) becomes (-3, 1, 9), and
// the turn is measured from the muzzle to that point.
TEST_F(WeaponTest, BaseShotAimsOneUnitAboveTheEnemyFromTheMuzzle) {
    auto& gun = MakeWeapon("TestAK47", Vec3(0.0f, 1.0f, 0.0f));
    EnemyDouble& enemy = Enemy(Vec3(-3.0f, 0.0f, 9.0f));
    gun.DamageEnemy(&enemy, 12);
    const auto flights = Flights();
    ASSERT_EQ(flights.size(), 1u);
    ExpectNear(flights[0].pos, Vec3(-3.0f, 1.0f, 9.0f), "aim");
    ExpectNear(flights[0].forward, glm::normalize(Vec3(-3.0f, 1.0f, 9.0f) - gun.Muzzle()->Position()),
               "turned toward the aim point");
    EXPECT_EQ(flights[0].weapon, &gun);
    EXPECT_EQ(flights[0].damage, 12);
}

// The jitter varies from shot to shot, so 200 shots are sampled and their extremes checked. A
// tenth of 30 is 3, which allows 27 to 33; reaching below 29 and above 31 shows that both sides
// are used. At x = 0 the tenth is zero and the aim is exact.
TEST_F(WeaponTest, P90JitterStaysWithinATenthOfTheEnemysX) {
    auto& gun = MakeWeapon("TestP90");
    EnemyDouble& far = Enemy(Vec3(30.0f, 0.0f, 5.0f));
    EnemyDouble& centre = Enemy(Vec3(0.0f, 0.0f, 5.0f));
    // Starting values far outside the possible range, so the first shot replaces both.
    float low = 1e9f;
    float high = -1e9f;
    for (int i = 0; i < 200; ++i) {
        gun.DamageEnemy(&far, 1);
        // No bullet lands here, so every shot makes a new projectile and the last flight is the
        // latest shot.
        const float x = Flights().back().pos.x;
        low = std::min(low, x);
        high = std::max(high, x);
    }
    EXPECT_GE(low, 27.0f);
    EXPECT_LE(high, 33.0f);
    EXPECT_LT(low, 29.0f) << "the jitter spreads over the range";
    EXPECT_GT(high, 31.0f);
    gun.DamageEnemy(&centre, 1);
    EXPECT_FLOAT_EQ(Flights().back().pos.x, 0.0f);
}

} // namespace
} // namespace holdout::combattest
