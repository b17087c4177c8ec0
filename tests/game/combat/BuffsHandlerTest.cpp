#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavAgent.h"
#include "engine/particles/ParticleEmitter.h"
#include "game/base/signals/FlowSignals.h"
#include "tests/game/combat/BuffsTestSupport.h"

namespace holdout::bufftest {
namespace {

class BuffsHandlerTest : public BuffsFixture {};

// Fire (1 s, 3 a tick) and Poison (5 s, 2 a tick) owned together: one record, as long as the fire, dealing
// both every tick -- four ticks of 3 + 2 and no fifth.
TEST_F(BuffsHandlerTest, OneRecordCarriesEveryDebuffForTheTimeOfTheFirstOwned) {
    Strength(BuffTypes::Fire, 0, 3, 1.0f);
    Strength(BuffTypes::Poison, 0, 2, 5.0f);
    BuffsHandler& ticker = Ticker();
    TestZombie& zombie = StandingZombie(Vec3(0.0f, 0.0f, 5.0f));
    Bullet& bullet = Hit(zombie, {BuffTypes::Poison, BuffTypes::Piercing, BuffTypes::Fire});
    EXPECT_EQ(bullet.GetBuffsHandler(), &ticker);
    ASSERT_EQ(ticker.Records().size(), 1u);
    const EnemyWithDebuff& record = ticker.Records().front();
    EXPECT_EQ(record.enemy.Get(), &zombie);
    // Every debuff owned, in the order won; the poison's longer time does not count.
    EXPECT_EQ(record.buffTypes, (std::vector<BuffTypes>{BuffTypes::Poison, BuffTypes::Fire}));
    EXPECT_FLOAT_EQ(record.time, 1.0f);

    // The first tick comes within a tick of the hit.
    Run(BuffsHandler::TickSeconds + 0.05f);
    EXPECT_EQ(DamageTaken(zombie), ShotDamage + 5);
    Run(3.0f);
    EXPECT_EQ(DamageTaken(zombie), ShotDamage + 4 * 5);
    EXPECT_TRUE(ticker.Records().empty());
}

// The longest-lasting kind is not what times the record: fire, bleed, freeze, poison is the precedence.
TEST_F(BuffsHandlerTest, TheRecordIsTimedByFireThenBleedThenFreezeThenPoison) {
    Strength(BuffTypes::Fire, 0, 0, 1.0f);
    Strength(BuffTypes::Bleed, 0, 0, 2.0f);
    Strength(BuffTypes::Freeze, 0, 0, 3.0f);
    Strength(BuffTypes::Poison, 0, 0, 4.0f);
    struct Case {
        std::vector<BuffTypes> owned;
        float time;
    };
    const std::vector<Case> cases{
        {{BuffTypes::Poison, BuffTypes::Fire}, 1.0f},
        {{BuffTypes::Poison, BuffTypes::Freeze, BuffTypes::Bleed}, 2.0f},
        {{BuffTypes::Poison, BuffTypes::Freeze}, 3.0f},
        {{BuffTypes::Poison}, 4.0f},
    };
    BuffsHandler& ticker = Ticker();
    float x = -8.0f;
    for (const Case& c : cases) {
        TestZombie& zombie = StandingZombie(Vec3(x, 0.0f, 5.0f));
        x += 4.0f;
        Hit(zombie, c.owned);
        ASSERT_FALSE(ticker.Records().empty());
        EXPECT_FLOAT_EQ(ticker.Records().back().time, c.time) << "owned " << c.owned.size() << " debuffs";
    }
    EXPECT_EQ(ticker.Records().size(), cases.size());
}

TEST_F(BuffsHandlerTest, ABulletWithoutDebuffsLeavesNoRecord) {
    Strength(BuffTypes::Fire, 0, 3, 1.0f);
    BuffsHandler& ticker = Ticker();
    Hit(StandingZombie(Vec3(0.0f, 0.0f, 5.0f)), {BuffTypes::Impulse, BuffTypes::Lighting});
    EXPECT_TRUE(ticker.Records().empty());
}

// A second hit restarts the time of the one record the zombie has.
TEST_F(BuffsHandlerTest, ASecondHitRefreshesTheRecordInPlace) {
    Strength(BuffTypes::Bleed, 0, 2, 1.0f);
    BuffsHandler& ticker = Ticker();
    TestZombie& other = StandingZombie(Vec3(-6.0f, 0.0f, 5.0f));
    TestZombie& zombie = StandingZombie(Vec3(0.0f, 0.0f, 5.0f));
    Hit(other, {BuffTypes::Bleed});
    Hit(zombie, {BuffTypes::Bleed});
    Run(0.6f);
    ASSERT_EQ(ticker.Records().size(), 2u);
    EXPECT_LT(ticker.Records().back().time, 1.0f);
    const int beforeSecondHit = DamageTaken(zombie);

    Hit(zombie, {BuffTypes::Bleed});
    ASSERT_EQ(ticker.Records().size(), 2u);
    // Replaced where it stood, with the full time again.
    EXPECT_EQ(ticker.Records().back().enemy.Get(), &zombie);
    EXPECT_FLOAT_EQ(ticker.Records().back().time, 1.0f);
    Run(2.0f);
    EXPECT_EQ(DamageTaken(zombie), beforeSecondHit + ShotDamage + 4 * 2);
    EXPECT_TRUE(ticker.Records().empty());
}

struct FreezeEnd {
    const char* name;
    bool dies;
};

class FreezeEndTest : public BuffsHandlerTest, public ::testing::WithParamInterface<FreezeEnd> {};

// Frozen, a zombie walks at half speed; when its record ends -- by time, or by its death -- it walks at its
// normal speed again, and a zombie that comes back to life is never frozen by what hit it before.
TEST_P(FreezeEndTest, TheFreezeIsLiftedWhenTheRecordEnds) {
    constexpr float Speed = 2.0f;
    const FreezeEnd& c = GetParam();
    Strength(BuffTypes::Freeze, 0, 1, c.dies ? 10.0f : 1.0f);
    BuffsHandler& ticker = Ticker();
    TestZombie& zombie = LiveZombie(Vec3(0.0f, 0.0f, 5.0f), TestZombie::Tuning{.health = ZombieHealth}, Speed);
    NavAgent& agent = *zombie.GetGameObject().GetComponent<NavAgent>();
    Hit(zombie, {BuffTypes::Freeze});
    Run(0.3f);
    EXPECT_TRUE(zombie.IsFrozen());
    EXPECT_FLOAT_EQ(agent.MaxSpeed(), Speed / 2.0f);

    if (c.dies) {
        zombie.TakeDamage(ZombieHealth);
        ASSERT_TRUE(zombie.Died());
    }
    Run(1.0f);
    EXPECT_FALSE(zombie.IsFrozen());
    EXPECT_FLOAT_EQ(agent.MaxSpeed(), Speed);
    EXPECT_TRUE(ticker.Records().empty());
    if (c.dies) {
        // Back from the pool, nothing of what hit it before freezes it again.
        zombie.ReEnable(1.0f);
        Run(1.0f);
        ASSERT_FALSE(zombie.Died());
        EXPECT_FALSE(zombie.IsFrozen());
        EXPECT_FLOAT_EQ(agent.MaxSpeed(), Speed);
        EXPECT_EQ(zombie.Health(), zombie.MaxHealth());
    }
}

INSTANTIATE_TEST_SUITE_P(Ends, FreezeEndTest,
                         ::testing::Values(FreezeEnd{"TimeRunsOut", false}, FreezeEnd{"ZombieDies", true}),
                         [](const ::testing::TestParamInfo<FreezeEnd>& param) {
                             return std::string(param.param.name);
                         });

// A kind the config lacks acts with zero strength: no time (the debuff ticks once), no damage, no push,
// no lightning damage.
TEST_F(BuffsHandlerTest, AKindMissingFromTheConfigActsWithZeroStrength) {
    const BuffProperty none = config.ReturnPropertyByType(BuffTypes::Bleed);
    EXPECT_EQ(none.force, 0);
    EXPECT_EQ(none.damage, 0);
    EXPECT_EQ(none.duration, 0.0f);

    Strength(BuffTypes::Poison, 0, 4, 3.0f);
    BuffsHandler& ticker = Ticker();
    TestZombie& zombie = StandingZombie(Vec3(0.0f, 0.0f, 5.0f));
    TestZombie& near = StandingZombie(Vec3(1.5f, 0.0f, 5.0f));
    RigidBody& body = *zombie.GetGameObject().GetComponent<RigidBody>();
    Hit(zombie, {BuffTypes::Impulse, BuffTypes::Lighting, BuffTypes::Bleed, BuffTypes::Poison});
    EXPECT_EQ(body.Velocity(), Vec3(0.0f));
    ASSERT_EQ(ticker.Records().size(), 1u);
    // Bleed times the record and has no time: one tick, in which the poison still does its damage.
    EXPECT_EQ(ticker.Records().front().time, 0.0f);
    Run(1.0f);
    EXPECT_TRUE(ticker.Records().empty());
    EXPECT_EQ(DamageTaken(zombie), ShotDamage + 4);
    EXPECT_EQ(DamageTaken(near), 0);
}

TEST_F(BuffsHandlerTest, ThePauseHoldsTheTicker) {
    Strength(BuffTypes::Fire, 0, 3, 1.0f);
    BuffsHandler& ticker = Ticker();
    TestZombie& zombie = StandingZombie(Vec3(0.0f, 0.0f, 5.0f));
    Bus().Fire(Pause{.value = true});
    Hit(zombie, {BuffTypes::Fire});
    Run(2.0f);
    EXPECT_TRUE(ticker.IsPaused());
    EXPECT_EQ(DamageTaken(zombie), ShotDamage);
    ASSERT_EQ(ticker.Records().size(), 1u);
    EXPECT_FLOAT_EQ(ticker.Records().front().time, 1.0f);

    Bus().Fire(Pause{.value = false});
    Run(2.0f);
    EXPECT_EQ(DamageTaken(zombie), ShotDamage + 4 * 3);
}

// Each tick moves the effect of each debuff onto the enemy and emits one particle from it and from each
// emitter below it; a debuff without an effect just does its damage.
TEST_F(BuffsHandlerTest, EveryTickPlaysEachDebuffsEffectOnTheEnemy) {
    Strength(BuffTypes::Fire, 0, 1, 0.25f);
    Strength(BuffTypes::Poison, 0, 1, 1.0f);
    GameObject& effect = ActiveScene().CreateGameObject("FireEffect");
    auto& emitter = effect.AddComponent<ParticleEmitter>();
    emitter.SetLifetime(10.0f);
    GameObject& sparks = ActiveScene().CreateGameObject("Sparks", &effect.GetTransform());
    auto& child = sparks.AddComponent<ParticleEmitter>();
    child.SetLifetime(10.0f);
    BuffsHandler& ticker = Ticker({DebuffParticles{.debuffType = BuffTypes::Fire, .particle = &emitter}});
    EXPECT_EQ(ticker.ReturnParticle(BuffTypes::Fire), &emitter);
    EXPECT_EQ(ticker.ReturnParticle(BuffTypes::Poison), nullptr);

    TestZombie& zombie = StandingZombie(Vec3(3.0f, 0.0f, 5.0f));
    Hit(zombie, {BuffTypes::Fire, BuffTypes::Poison});
    Run(1.0f);
    EXPECT_EQ(DamageTaken(zombie), ShotDamage + 2);
    EXPECT_EQ(effect.GetTransform().Position(), Vec3(3.0f, 1.0f, 5.0f));
    EXPECT_EQ(emitter.ParticleCount(), 1);
    EXPECT_EQ(child.ParticleCount(), 1);
}

} // namespace
} // namespace holdout::bufftest
