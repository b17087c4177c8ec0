/*
 * Tests the bomb's blast and the launcher that pools and throws it. A bomb is put in the
 * launcher's pool, taken out with ReturnBullet, activated and tied to the launcher with
 * SetupWeapon; after it explodes it is inactive and back in that pool. The blast tests do these
 * steps by hand to drop the bomb exactly where they want it, while the throw test leaves them to
 * ShootGrenade. Damage is checked against the place where the explosion effect was emitted.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tests/game/combat/ProjectileTestSupport.h"
#include "tests/support/ExpectLogErrors.h"

namespace holdout::projectiletest {
namespace {

using enemytest::TestZombie;

constexpr float Range = 4.0f;
constexpr float CenterDamage = 100.0f;

class BombTest : public ProjectileFixture {
protected:
    // A thrown bomb: a real body, a solid core to land with and a trigger skin to feel enemies by.
    Bomb& MakeBomb(Vec3 position) {
        GameObject& go = ActiveScene().CreateGameObject("Bomb");
        go.GetTransform().SetPosition(position);
        go.AddComponent<RigidBody>();
        go.AddComponent<SphereCollider>().SetRadius(0.15f);
        auto& skin = go.AddComponent<SphereCollider>();
        skin.SetRadius(0.3f);
        skin.SetIsTrigger(true);
        auto& bomb = go.AddComponent<Bomb>();
        bomb.SetRange(Range);
        bomb.SetCenterDamage(CenterDamage);
        return bomb;
    }

    // The muzzle ends up at (0, 1.5, 0) + (0, 0.5, 0.5) = (0, 2, 0.5). The bomber is a separate
    // object turned to +x while the launcher keeps facing +z, so a test can tell which of the two
    // a direction came from. The bomb is switched off before pooling, as a waiting bomb should
    // neither fall nor touch anything.
    BomberWeapon& Launcher(Bomb& firstBomb, Vec3 force) {
        GameObject& go = ActiveScene().CreateGameObject("Launcher");
        go.GetTransform().SetPosition(Vec3(0.0f, 1.5f, 0.0f));
        GameObject& muzzle = ActiveScene().CreateGameObject("Muzzle", &go.GetTransform());
        muzzle.GetTransform().SetLocalPosition(Vec3(0.0f, 0.5f, 0.5f));
        GameObject& bomber = ActiveScene().CreateGameObject("Bomber");
        bomber.GetTransform().SetEulerAngles(Vec3(0.0f, 90.0f, 0.0f));
        auto& launcher = go.AddComponent<BomberWeapon>();
        launcher.SetMuzzle(&muzzle.GetTransform());
        launcher.SetBomber(&bomber.GetTransform());
        launcher.SetShootForce(force);
        firstBomb.GetGameObject().SetActive(false);
        launcher.AddInPool(firstBomb);
        return launcher;
    }

    // The distance includes height. A burst 2 above a zombie and 1.5 to its side is 2.5 away: 2.5
    // / 4 is 0.625, times 100 is 62.5, and the cast cuts it to 62.
    static int Expected(Vec3 bomb, const TestZombie& zombie) {
        const float fraction = std::min(glm::distance(bomb, zombie.GetTransform().Position()) / Range, 1.0f);
        return static_cast<int>(fraction * CenterDamage);
    }
};

// The blow grows with the distance from the bomb: the zombie it landed on takes the least.
TEST_F(BombTest, ZombiesNearTheEdgeTakeMoreThanTheOneItLandedOn) {
    TestZombie& touched = StandingZombie(Vec3(0.0f));
    const std::vector<TestZombie*> around{&StandingZombie(Vec3(1.5f, 0.0f, 0.0f)),
                                          &StandingZombie(Vec3(0.0f, 0.0f, -2.5f)),
                                          &StandingZombie(Vec3(-3.2f, 0.0f, 0.0f))};
    // At 6 away this zombie is outside the range of 4. Expected would cap the fraction and return
    // 100 for it, so it is compared with 0 instead.
    TestZombie& outside = StandingZombie(Vec3(0.0f, 0.0f, 6.0f));
    std::vector<TriggerParticles>& bursts = RecordParticles();
    BomberWeapon& launcher = Launcher(MakeBomb(Vec3(0.0f, 5.0f, 0.0f)), Vec3(0.0f));
    Bomb& bomb = *launcher.ReturnBullet();
    // Dropped straight onto the first zombie's head.
    bomb.GetTransform().SetPosition(Vec3(0.0f, 2.5f, 0.0f));
    bomb.GetGameObject().SetActive(true);
    // The bomb needs its launcher to get back into the pool, which the pool size of 1 at the end
    // confirms.
    bomb.SetupWeapon(&launcher);
    Run(1.0f);

    ASSERT_EQ(bursts.size(), 1u);
    EXPECT_EQ(bursts[0].particleType, ParticleType::RocketExplosion);
    EXPECT_EQ(bursts[0].emitCount, Bomb::ExplosionParticles);
    EXPECT_EQ(bursts[0].direction, math::Up);
    // The bomb goes off on contact, somewhere above the zombie's feet, so the real burst position
    // is taken from the effect rather than assumed.
    const Vec3 burstAt = bursts[0].emitPosition;
    EXPECT_EQ(DamageTaken(touched), Expected(burstAt, touched));
    for (const TestZombie* zombie : around) {
        EXPECT_EQ(DamageTaken(*zombie), Expected(burstAt, *zombie));
        EXPECT_GT(DamageTaken(*zombie), DamageTaken(touched));
    }
    EXPECT_GT(DamageTaken(*around[2]), DamageTaken(*around[1]));
    EXPECT_GT(DamageTaken(*around[1]), DamageTaken(*around[0]));
    EXPECT_EQ(DamageTaken(outside), 0);
    EXPECT_FALSE(bomb.GetGameObject().ActiveSelf());
    EXPECT_EQ(launcher.PoolSize(), 1u);
}

TEST_F(BombTest, ABossInTheBlastIsHurtToo) {
    TestBoss& boss = Boss(Vec3(0.0f));
    TestZombie& zombie = StandingZombie(Vec3(3.0f, 0.0f, 0.0f));
    Bomb& bomb = MakeBomb(Vec3(0.0f, 3.5f, 0.0f));
    BomberWeapon& launcher = Launcher(bomb, Vec3(0.0f));
    // The result is not needed, as the bomb is already at hand; the call takes it out of the pool.
    launcher.ReturnBullet();
    bomb.GetGameObject().SetActive(true);
    bomb.SetupWeapon(&launcher);
    Run(1.0f);
    ASSERT_EQ(boss.taken.size(), 1u);
    EXPECT_GT(DamageTaken(zombie), 0);
}

TEST_F(BombTest, ABombThatTouchesNoEnemyLiesWhereItFell) {
    GameObject& ground = ActiveScene().CreateGameObject("Ground");
    ground.GetTransform().SetPosition(Vec3(30.0f, -0.5f, 0.0f));
    // The box is 1 high and centred at -0.5, so its top is at 0 and the bomb's core of radius 0.15
    // comes to rest with its centre at 0.15.
    ground.AddComponent<BoxCollider>().SetSize(Vec3(10.0f, 1.0f, 10.0f));
    Bomb& bomb = MakeBomb(Vec3(30.0f, 2.0f, 0.0f));
    BomberWeapon& launcher = Launcher(bomb, Vec3(0.0f));
    launcher.ReturnBullet();
    bomb.GetGameObject().SetActive(true);
    bomb.SetupWeapon(&launcher);
    Run(2.0f);
    EXPECT_TRUE(bomb.GetGameObject().ActiveSelf());
    EXPECT_NEAR(bomb.GetTransform().Position().y, 0.15f, 0.05f);
    EXPECT_EQ(launcher.PoolSize(), 0u);
}

// The throw: from the muzzle, facing the launcher's way, pushed by the force scaled axis by axis by the
// bomber's facing, with the muzzle effect.
TEST_F(BombTest, TheLauncherThrowsAlongTheBombersFacing) {
    // Placed far away, so that finding the bomb at the muzzle later shows the throw moved it
    // there.
    Bomb& bomb = MakeBomb(Vec3(50.0f, 0.0f, 0.0f));
    // Three different values tell the axes apart: scaled by a facing of (1, 0, 0), the push
    // becomes (300, 0, 0).
    BomberWeapon& launcher = Launcher(bomb, Vec3(300.0f, 500.0f, 200.0f));
    std::vector<TriggerParticles>& shots = RecordParticles();
    launcher.ShootGrenade();
    EXPECT_EQ(launcher.PoolSize(), 0u);
    EXPECT_TRUE(bomb.GetGameObject().ActiveSelf());
    EXPECT_EQ(bomb.GetWeapon(), &launcher);
    EXPECT_NEAR(glm::distance(bomb.GetTransform().Position(), Vec3(0.0f, 2.0f, 0.5f)), 0.0f, 1e-4f);
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(shots[0].particleType, ParticleType::Shoot);
    EXPECT_EQ(shots[0].emitCount, BomberWeapon::ShootParticles);
    EXPECT_NEAR(glm::distance(shots[0].emitPosition, Vec3(0.0f, 2.0f, 0.5f)), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::distance(shots[0].direction, launcher.GetTransform().Forward()), 0.0f, 1e-4f);
    // The push shows up in the velocity after physics has run, hence the frames before reading it.
    Frames(2);
    // The bomber faces +x: only the x share of the force acts, so the bomb flies off along +x.
    const Vec3 velocity = bomb.GetGameObject().GetComponent<RigidBody>()->Velocity();
    EXPECT_GT(velocity.x, 1.0f);
    EXPECT_NEAR(velocity.z, 0.0f, 1e-3f);
}

TEST_F(BombTest, AnEmptyPoolMakesANewBombFromTheTemplateOnlyWhenThereIsOne) {
    Bomb& bomb = MakeBomb(Vec3(50.0f, 0.0f, 0.0f));
    BomberWeapon& launcher = Launcher(bomb, Vec3(0.0f));
    EXPECT_EQ(launcher.ReturnBullet(), &bomb);
    // No template in this arena: an empty pool gives nothing, and a throw does nothing.
    {
        testing::ExpectLogErrors expect{"BomberWeapon 'Launcher' has no bomb template"};
        EXPECT_EQ(launcher.ReturnBullet(), nullptr);
        launcher.ShootGrenade();
    }
    launcher.AddInPool(bomb);
    // Adding the same bomb twice must leave one entry; with two, the launcher could hand out a
    // bomb that is already in flight.
    launcher.AddInPool(bomb);
    EXPECT_EQ(launcher.PoolSize(), 1u);
}

} // namespace
} // namespace holdout::projectiletest
