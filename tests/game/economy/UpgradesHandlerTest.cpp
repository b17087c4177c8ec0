/*
 * Fires HandleUpgrades records on the signal bus and counts the signals that come out the other
 * end, so the handler is tested purely by what it sends. A table pairs four offers with a shown
 * and a hidden run, and one loop plays every row against fresh listeners. A last test fires a
 * record with a null offer and expects silence. A panel is made before anything is fired in both
 * tests.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/game/economy/ChoiceTestSupport.h"

namespace holdout::choicetest {
namespace {

class UpgradesHandlerTest : public ChoiceFixture {};

// Each kind of offer reaches the part of the game it concerns; a re-applied offer (a resumed stage)
// shows no explanation and no effects but still takes effect.
TEST_F(UpgradesHandlerTest, EachKindSendsItsEffectAndHiddenReappliesShowNothing) {
    MakePanel({});
    ChoiceConfig& weapon = offers.Weapon(WeaponType::Shotgun);
    ChoiceConfig& personal = offers.Add("damage", UpgradeType::Personal);
    ChoiceConfig& soldiers = offers.Add("soldiers", UpgradeType::AI);
    offers.Values(soldiers).SoldierDamage = 5;
    offers.Values(soldiers).SoldierHealth = 25.0f;
    ChoiceConfig& buff = offers.Add("fire", UpgradeType::Global);

    // One row of the table: the offer, whether its particles are hidden, and how many signals of
    // each sort must be heard. A zero matters as much as a one, since it proves that an offer does
    // not leak into another part of the game.
    struct Case {
        const ChoiceConfig* offer;
        bool hide;
        int weapons, stats, soldierUpdates, soldierEffects, buffs;
        bool heroEffect;
    };
    // Rows come in shown and hidden pairs. Between the two, the weapon, stats, soldierUpdates and
    // buffs counts stay the same and the visual columns drop to zero. The soldiers offer differs
    // from the rest: when shown it sends one soldier effect and no hero effect.
    const std::vector<Case> cases = {
        {&weapon, false, 1, 0, 0, 0, 0, true},    {&weapon, true, 1, 0, 0, 0, 0, false},
        {&personal, false, 0, 1, 0, 0, 0, true},  {&personal, true, 0, 1, 0, 0, 0, false},
        {&soldiers, false, 0, 0, 1, 1, 0, false}, {&soldiers, true, 0, 0, 1, 0, 0, false},
        {&buff, false, 0, 0, 0, 0, 1, true},      {&buff, true, 0, 0, 0, 0, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offer->id + (c.hide ? " hidden" : " shown"));
        auto chose = Hear<OnChose>();
        auto weapons = Hear<CreateNewWeapon>();
        auto stats = Hear<UpgradePlayerStats>();
        auto soldierUpdates = Hear<UpdateSoldiersParameters>();
        auto soldierEffects = Hear<BuffEffectSoldiers>();
        auto buffs = Hear<AcquireBuff>();
        auto particles = Hear<TriggerParticles>();
        // The listeners are made anew in each pass and before this call, so their counts cover
        // this one record. They are read right after it without running a frame, so the signals
        // have to be sent during Fire itself.
        Bus().Fire(HandleUpgrades{.ChoiceConfig = c.offer, .HideParticles = c.hide});

        ASSERT_EQ(chose->size(), c.hide ? 0u : 1u);
        if (!c.hide) {
            EXPECT_EQ(chose->front().onChoseText, c.offer->upgradeExplanation);
        }
        ASSERT_EQ(weapons->size(), static_cast<std::size_t>(c.weapons));
        if (c.weapons > 0) {
            EXPECT_EQ(weapons->front().weaponType, WeaponType::Shotgun);
        }
        ASSERT_EQ(stats->size(), static_cast<std::size_t>(c.stats));
        if (c.stats > 0) {
            EXPECT_EQ(stats->front().upgradConfig, c.offer->upgradeConfig);
        }
        ASSERT_EQ(soldierUpdates->size(), static_cast<std::size_t>(c.soldierUpdates));
        if (c.soldierUpdates > 0) {
            EXPECT_EQ(soldierUpdates->front().damage, 5);
            EXPECT_EQ(soldierUpdates->front().health, 25.0f);
            EXPECT_TRUE(soldierUpdates->front().reheal);
        }
        EXPECT_EQ(soldierEffects->size(), static_cast<std::size_t>(c.soldierEffects));
        ASSERT_EQ(buffs->size(), static_cast<std::size_t>(c.buffs));
        if (c.buffs > 0) {
            EXPECT_EQ(buffs->front().config, c.offer->upgradeConfig);
        }
        int heroEffects = 0;
        // Particles are checked whatever their type, but just the PlayerBuff ones are counted. A
        // shown soldiers offer may therefore trigger other particles and still give a hero count
        // of 0.
        for (const TriggerParticles& p : *particles) {
            heroEffects += p.particleType == ParticleType::PlayerBuff ? 1 : 0;
            EXPECT_EQ(p.emitCount, 0);
            EXPECT_EQ(p.direction, Vec3(0.0f));
        }
        EXPECT_EQ(heroEffects, c.heroEffect ? 1 : 0);
        Frames(1);
    }
}

TEST_F(UpgradesHandlerTest, ARecordWithoutAnOfferChangesNothing) {
    MakePanel({});
    auto chose = Hear<OnChose>();
    auto particles = Hear<TriggerParticles>();
    Bus().Fire(HandleUpgrades{.ChoiceConfig = nullptr, .HideParticles = false});
    EXPECT_TRUE(chose->empty());
    EXPECT_TRUE(particles->empty());
}

} // namespace
} // namespace holdout::choicetest
