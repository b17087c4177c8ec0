#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "game/base/ParticleType.h"
#include "tests/game/combat/BuffsTestSupport.h"

namespace holdout::bufftest {
namespace {

constexpr int LightningDamage = 7;
constexpr float Range = 4.0f;

class BulletBuffsTest : public BuffsFixture {
protected:
    BulletBuffsTest() { Strength(BuffTypes::Lighting, LightningDamage, 0, 0.0f); }
};

struct PushCase {
    const char* name;
    float mass;
    // Along the bullet's flight, units per second.
    float speed;
};

class ImpulseTest : public BulletBuffsTest, public ::testing::WithParamInterface<PushCase> {};

// The push replaces the body's velocity: the bullet's forward times (1.1 - mass) times the force. A body
// of 1.1 is not moved at all, and a heavier one is drawn toward the shooter.
TEST_P(ImpulseTest, ThePushScalesWithHowMuchLighterThanElevenTenthsTheBodyIs) {
    const PushCase& c = GetParam();
    Strength(BuffTypes::Impulse, 10, 0, 0.0f);
    TestZombie& zombie = StandingZombie(Vec3(3.0f, 0.0f, 5.0f));
    RigidBody& body = *zombie.GetGameObject().GetComponent<RigidBody>();
    ASSERT_FALSE(body.IsKinematic());
    body.SetMass(c.mass);
    body.SetVelocity(Vec3(0.0f, 0.0f, 3.0f));
    // Shot sideways (along +x), so the push cannot be mistaken for anything the zombie does itself.
    const std::vector<BuffTypes> buffs{BuffTypes::Impulse};
    Bullet& bullet = LightningBullet(Vec3(0.0f, AimHeight, 5.0f), Range);
    Shoot(bullet, Vec3(3.0f, AimHeight, 5.0f), &Gun(), &buffs, ShotDamage);
    bullet.ExecuteBuffs(zombie);
    const Vec3 velocity = body.Velocity();
    EXPECT_NEAR(velocity.x, c.speed, 1e-3f);
    EXPECT_NEAR(velocity.y, 0.0f, 1e-3f);
    EXPECT_NEAR(velocity.z, 0.0f, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Masses, ImpulseTest,
                         ::testing::Values(PushCase{"Light", 0.1f, 10.0f}, PushCase{"One", 1.0f, 1.0f},
                                           PushCase{"Pivot", 1.1f, 0.0f}, PushCase{"Heavy", 2.0f, -9.0f},
                                           PushCase{"VeryHeavy", 50.0f, -489.0f}),
                         [](const ::testing::TestParamInfo<PushCase>& param) { return std::string(param.param.name); });

// Lightning with five zombies near the impact: the hit one takes the bullet and the lightning, each other
// one the lightning once; bosses nearby are not in the chain.
TEST_F(BulletBuffsTest, LightningHurtsTheHitZombieTwiceAndEveryOtherNearOneOnce) {
    TestZombie& hit = StandingZombie(Vec3(0.0f, 0.0f, 5.0f));
    std::vector<TestZombie*> others;
    for (const Vec3 at :
         {Vec3(2.0f, 0.0f, 5.0f), Vec3(-2.0f, 0.0f, 6.0f), Vec3(0.0f, 0.0f, 8.0f), Vec3(1.5f, 0.0f, 3.5f)}) {
        others.push_back(&StandingZombie(at));
    }
    TestZombie& far = StandingZombie(Vec3(0.0f, 0.0f, 15.0f));
    projectiletest::TestBoss& boss = Boss(Vec3(-1.0f, 0.0f, 3.0f));
    Hit(hit, {BuffTypes::Lighting});
    EXPECT_EQ(DamageTaken(hit), ShotDamage + LightningDamage);
    for (const TestZombie* other : others) {
        EXPECT_EQ(DamageTaken(*other), LightningDamage);
    }
    EXPECT_EQ(DamageTaken(far), 0);
    EXPECT_TRUE(boss.taken.empty());
}

// The chain walks from the hit zombie to the nearest remaining one each time, and a bolt is drawn along
// every jump from both ends.
TEST_F(BulletBuffsTest, TheChainIsANearestNeighbourWalkWithABoltAlongEveryJump) {
    TestZombie& main = StandingZombie(Vec3(0.0f, 0.0f, 5.0f));
    // Created in an order unlike the walk's: c is nearest to main, then b, then a.
    TestZombie& a = StandingZombie(Vec3(3.0f, 0.0f, 5.0f));
    TestZombie& b = StandingZombie(Vec3(2.0f, 0.0f, 5.0f));
    TestZombie& c = StandingZombie(Vec3(0.0f, 0.0f, 6.0f));
    engine.GetSystem<PhysicsWorld>()->SyncTransforms();
    Bullet& bullet = LightningBullet(Vec3(0.5f, AimHeight, 5.0f), Range);
    ThunderAttack& thunder = *bullet.GetGameObject().GetComponent<ThunderAttack>();
    engine.GetSystem<PhysicsWorld>()->SyncTransforms();
    EXPECT_EQ(thunder.ReturnEnemiesInRange(main), (std::vector<IEnemy*>{&c, &b, &a}));

    std::vector<TriggerParticles>& bolts = RecordParticles();
    thunder.Attack(main, LightningDamage);
    const Vec3 up(0.0f, 1.0f, 0.0f);
    const auto at = [&up](TestZombie& z) { return z.GetTransform().Position() + up; };
    const auto jump = [](TestZombie& from, TestZombie& to) {
        return to.GetTransform().Position() - from.GetTransform().Position();
    };
    struct Bolt {
        Vec3 position;
        Vec3 direction;
    };
    const std::vector<Bolt> expected{{at(main), jump(main, c)},
                                     {at(c), jump(c, b)},
                                     {at(b), -jump(c, b)},
                                     {at(b), jump(b, a)},
                                     {at(a), -jump(b, a)}};
    ASSERT_EQ(bolts.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(bolts[i].particleType, ParticleType::Thunder);
        EXPECT_EQ(bolts[i].emitCount, 1);
        EXPECT_EQ(bolts[i].emitPosition, expected[i].position);
        EXPECT_EQ(bolts[i].direction, expected[i].direction);
    }
    for (TestZombie* zombie : {&main, &a, &b, &c}) {
        EXPECT_EQ(DamageTaken(*zombie), LightningDamage);
    }
}

TEST_F(BulletBuffsTest, ALoneZombieTakesTheLightningWithABoltStraightUp) {
    TestZombie& main = StandingZombie(Vec3(0.0f, 0.0f, 5.0f));
    Bullet& bullet = LightningBullet(Vec3(0.0f, AimHeight, 4.5f), Range);
    engine.GetSystem<PhysicsWorld>()->SyncTransforms();
    std::vector<TriggerParticles>& bolts = RecordParticles();
    bullet.GetGameObject().GetComponent<ThunderAttack>()->Attack(main, LightningDamage);
    EXPECT_EQ(DamageTaken(main), LightningDamage);
    ASSERT_EQ(bolts.size(), 1u);
    EXPECT_EQ(bolts[0].direction, Vec3(0.0f, 1.0f, 0.0f));
    EXPECT_EQ(bolts[0].emitPosition, Vec3(0.0f, 1.0f, 5.0f));
}

// The chain takes up to ten zombie colliders; the ground, walls and crates near the impact, all older
// than any zombie, do not take their places.
TEST_F(BulletBuffsTest, ScenerySharingTheRangeDoesNotCrowdZombiesOut) {
    for (int i = 0; i < 12; ++i) {
        GameObject& crate = ActiveScene().CreateGameObject("Crate");
        crate.GetTransform().SetPosition(Vec3(-1.0f + 0.2f * static_cast<float>(i), 0.5f, 3.0f));
        crate.AddComponent<BoxCollider>().SetSize(Vec3(0.1f, 1.0f, 0.1f));
    }
    TestZombie& main = StandingZombie(Vec3(0.0f, 0.0f, 5.0f));
    std::vector<TestZombie*> near;
    for (int i = 0; i < 11; ++i) {
        near.push_back(&StandingZombie(Vec3(-5.0f + static_cast<float>(i), 0.0f, 6.5f)));
    }
    Bullet& bullet = LightningBullet(Vec3(0.0f, AimHeight, 4.5f), 8.0f);
    engine.GetSystem<PhysicsWorld>()->SyncTransforms();
    const std::vector<IEnemy*> chain = bullet.GetGameObject().GetComponent<ThunderAttack>()->ReturnEnemiesInRange(main);
    // Ten zombies found, the hit one among them.
    EXPECT_EQ(chain.size(), static_cast<size_t>(ThunderAttack::MaxChainHits - 1));
}

} // namespace
} // namespace holdout::bufftest
