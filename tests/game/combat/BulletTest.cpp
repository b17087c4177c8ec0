#include <gtest/gtest.h>

#include <vector>

#include "game/base/signals/FlowSignals.h"
#include "tests/game/combat/ProjectileTestSupport.h"

namespace holdout::projectiletest {
namespace {

using enemytest::TestZombie;

constexpr int ShotDamage = 30;
constexpr float AimHeight = 1.0f;

class BulletTest : public ProjectileFixture {
protected:
    // Zombies standing one behind the other along +z.
    std::vector<TestZombie*> ZombieLine(int count, float firstZ, float spacing) {
        std::vector<TestZombie*> line;
        for (int i = 0; i < count; ++i) {
            line.push_back(&StandingZombie(Vec3(0.0f, 0.0f, firstZ + spacing * static_cast<float>(i))));
        }
        return line;
    }
    static std::vector<int> Damages(const std::vector<TestZombie*>& zombies) {
        std::vector<int> damages;
        for (const TestZombie* zombie : zombies) {
            damages.push_back(DamageTaken(*zombie));
        }
        return damages;
    }
};

struct LineCase {
    const char* name;
    std::vector<BuffTypes> buffs;
    float speed;
    std::vector<int> expected;
};

class BulletLineTest : public BulletTest, public ::testing::WithParamInterface<LineCase> {};

// A bullet ends its flight at the first zombie unless it pierces, and no zombie on its line is missed,
// even by a bullet that covers the whole line between two physics ticks.
TEST_P(BulletLineTest, HitsTheFirstZombieOrEveryOneWhenPiercing) {
    const LineCase& c = GetParam();
    const std::vector<TestZombie*> line = ZombieLine(5, 4.0f, 1.5f);
    StandInWeapon& weapon = MakeWeapon();
    Bullet& bullet = MakeBullet(Vec3(0.0f, AimHeight, 0.0f), c.speed);
    Shoot(bullet, Vec3(0.0f, AimHeight, 30.0f), &weapon, &c.buffs, ShotDamage);
    Run(1.0f);
    EXPECT_EQ(Damages(line), c.expected);
    const bool pierces = !c.buffs.empty();
    // A stopped bullet is back in its weapon's pool; a piercing one flies on.
    EXPECT_EQ(bullet.GetGameObject().ActiveSelf(), pierces);
    EXPECT_EQ(weapon.PoolSize(), pierces ? 0u : 1u);
}

const std::vector<int> OnlyFirst{ShotDamage, 0, 0, 0, 0};
const std::vector<int> All{ShotDamage, ShotDamage, ShotDamage, ShotDamage, ShotDamage};

INSTANTIATE_TEST_SUITE_P(Lines, BulletLineTest,
                         ::testing::Values(LineCase{"Normal", {}, 40.0f, OnlyFirst},
                                           LineCase{"Piercing", {BuffTypes::Piercing}, 40.0f, All},
                                           // 20 units a frame: the whole line lies between two positions of the bullet.
                                           LineCase{"FastNormal", {}, 1200.0f, OnlyFirst},
                                           LineCase{"FastPiercing", {BuffTypes::Piercing}, 1200.0f, All}),
                         [](const ::testing::TestParamInfo<LineCase>& param) { return std::string(param.param.name); });

TEST_F(BulletTest, AFastBulletDoesNotJumpOverAZombieBetweenTicks) {
    // 10 units a frame against a body 0.8 wide: the bullet's trigger never overlaps the zombie at a tick.
    TestZombie& zombie = StandingZombie(Vec3(0.0f, 0.0f, 5.0f));
    StandInWeapon& weapon = MakeWeapon();
    Bullet& bullet = MakeBullet(Vec3(0.0f, AimHeight, 0.0f), 600.0f);
    Shoot(bullet, Vec3(0.0f, AimHeight, 30.0f), &weapon, nullptr, ShotDamage);
    Frames(3);
    EXPECT_EQ(DamageTaken(zombie), ShotDamage);
    EXPECT_FALSE(bullet.GetGameObject().ActiveSelf());
}

TEST_F(BulletTest, ABulletPassesThroughWhatIsNotAnEnemy) {
    GameObject& wall = ActiveScene().CreateGameObject("Wall");
    wall.GetTransform().SetPosition(Vec3(0.0f, 1.0f, 3.0f));
    wall.AddComponent<BoxCollider>().SetSize(Vec3(4.0f, 4.0f, 0.5f));
    TestZombie& zombie = StandingZombie(Vec3(0.0f, 0.0f, 6.0f));
    StandInWeapon& weapon = MakeWeapon();
    Bullet& bullet = MakeBullet(Vec3(0.0f, AimHeight, 0.0f), 40.0f);
    Shoot(bullet, Vec3(0.0f, AimHeight, 30.0f), &weapon, nullptr, ShotDamage);
    Run(0.5f);
    EXPECT_EQ(DamageTaken(zombie), ShotDamage);
}

// With its weapon gone there is no pool to go back to: the bullet removes itself, whether its flight ends
// on a zombie or runs out.
TEST_F(BulletTest, ABulletWhoseWeaponIsGoneDestroysItself) {
    for (const bool intoZombie : {true, false}) {
        SCOPED_TRACE(intoZombie ? "into a zombie" : "into nothing");
        TestZombie* zombie = intoZombie ? &StandingZombie(Vec3(20.0f, 0.0f, 5.0f)) : nullptr;
        StandInWeapon& weapon = MakeWeapon();
        Bullet& bullet = MakeBullet(Vec3(20.0f, AimHeight, 0.0f), 40.0f);
        const Ref<Bullet> handle(bullet);
        Shoot(bullet, Vec3(20.0f, AimHeight, 30.0f), &weapon, nullptr, ShotDamage);
        ActiveScene().Destroy(weapon.GetGameObject());
        Frames(1);
        ASSERT_TRUE(handle);
        EXPECT_EQ(bullet.GetWeapon(), nullptr);
        Run(Bullet::LifetimeSeconds + 0.5f);
        EXPECT_FALSE(handle);
        if (zombie != nullptr) {
            EXPECT_EQ(DamageTaken(*zombie), ShotDamage);
            zombie->DieQuietly();
        }
    }
}

TEST_F(BulletTest, APausedBulletHoldsStillAndItsLifetimeWaits) {
    StandInWeapon& weapon = MakeWeapon();
    Bullet& bullet = MakeBullet(Vec3(0.0f, AimHeight, 0.0f), 10.0f);
    TrailRenderer& trail = *bullet.GetGameObject().GetComponent<TrailRenderer>();
    Shoot(bullet, Vec3(0.0f, AimHeight, 30.0f), &weapon, nullptr, ShotDamage);
    Run(2.0f);
    Bus().Fire(Pause{.value = true});
    Frames(1);
    const Vec3 heldAt = bullet.GetTransform().Position();
    const float flown = bullet.FlownSeconds();
    Run(Bullet::LifetimeSeconds + 2.0f);
    EXPECT_TRUE(bullet.IsPaused());
    EXPECT_TRUE(bullet.GetGameObject().ActiveSelf());
    EXPECT_EQ(bullet.GetTransform().Position(), heldAt);
    EXPECT_FLOAT_EQ(bullet.FlownSeconds(), flown);

    Bus().Fire(Pause{.value = false});
    // What is left of its lifetime, and not much more, flies it out.
    Run(Bullet::LifetimeSeconds - flown - 0.5f);
    EXPECT_TRUE(bullet.GetGameObject().ActiveSelf());
    EXPECT_GT(bullet.GetTransform().Position().z, heldAt.z);
    Run(1.0f);
    EXPECT_FALSE(bullet.GetGameObject().ActiveSelf());
    EXPECT_EQ(weapon.PoolSize(), 1u);
    EXPECT_TRUE(trail.Points().empty());
}

TEST_F(BulletTest, BuffFlagsFollowTheListAndTheDebuffsKeepItsOrder) {
    Bullet& bullet = MakeBullet(Vec3(0.0f), 10.0f);
    bullet.HandleBuffs(nullptr);
    EXPECT_FALSE(bullet.FlyThrough() || bullet.HasImpulse() || bullet.HasFire() || bullet.HasLighting() ||
                 bullet.HasFreeze() || bullet.HasPoison() || bullet.HasBleed());
    const std::vector<BuffTypes> buffs{BuffTypes::Poison, BuffTypes::Piercing, BuffTypes::Lighting, BuffTypes::Fire,
                                       BuffTypes::Impulse};
    bullet.HandleBuffs(&buffs);
    EXPECT_TRUE(bullet.FlyThrough());
    EXPECT_TRUE(bullet.HasImpulse());
    EXPECT_TRUE(bullet.HasFire());
    EXPECT_TRUE(bullet.HasLighting());
    EXPECT_TRUE(bullet.HasPoison());
    EXPECT_FALSE(bullet.HasFreeze());
    EXPECT_FALSE(bullet.HasBleed());
    EXPECT_EQ(Bullet::ReturnEnemyDebuffs(buffs), (std::vector<BuffTypes>{BuffTypes::Poison, BuffTypes::Fire}));
}

// The bullet pooled after one flight is the one the next shot takes, and it starts that flight afresh.
TEST_F(BulletTest, AWeaponReusesItsPooledBullet) {
    TestZombie& zombie = StandingZombie(Vec3(0.0f, 0.0f, 5.0f));
    StandInWeapon& weapon = MakeWeapon();
    Bullet& bullet = MakeBullet(Vec3(0.0f, AimHeight, 0.0f), 40.0f);
    Shoot(bullet, Vec3(0.0f, AimHeight, 30.0f), &weapon, nullptr, ShotDamage);
    Run(0.5f);
    ASSERT_EQ(weapon.PoolSize(), 1u);
    Missile* again = weapon.ReturnBullet();
    ASSERT_EQ(again, bullet.GetGameObject().GetComponent<Missile>());
    bullet.GetTransform().SetPosition(Vec3(0.0f, AimHeight, 0.0f));
    bullet.GetGameObject().SetActive(true);
    Shoot(bullet, Vec3(0.0f, AimHeight, 30.0f), &weapon, nullptr, ShotDamage);
    Run(0.5f);
    EXPECT_EQ(DamageTaken(zombie), 2 * ShotDamage);
    EXPECT_EQ(weapon.PoolSize(), 1u);
}

} // namespace
} // namespace holdout::projectiletest
