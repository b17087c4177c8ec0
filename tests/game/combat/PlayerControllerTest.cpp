/*
 * Drives a hero built by BuildHero with direct damage calls, bus signals, joystick input and
 * developer keys, then checks its health, bar, state, skins and stats. Stored skins and items have
 * to be in place before BuildHero, because the hero reads them and reports its stats while it is
 * being built. For the same reason, tests that look at those reports start recording before the
 * build, while the others may start after it. Joystick, scene, keys and engine are used as shared
 * fixture members, and time passes only through Frames, Seconds or engine.Step.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/input/Key.h"
#include "game/base/signals/CombatSignals.h"
#include "game/base/signals/MenuSignals.h"
#include "game/base/signals/OwnedSignals.h"
#include "tests/game/combat/HeroTestSupport.h"
#include "tests/support/ExpectLogErrors.h"

namespace holdout::herotest {
namespace {

class PlayerControllerTest : public HeroFixture {};

// One heal: damage first, then a fraction of the maximum, capped there. With 100 health, 10 damage
// leaves 90, and 0.3 adds 30, which would be 120 but ends at 100.
struct HealCase {
    const char* name;
    float damage; // taken first, of 100
    float fraction;
    float expected;
};

class PlayerHealTest : public HeroFixture, public ::testing::WithParamInterface<HealCase> {};

TEST_P(PlayerHealTest, HealsByAFractionOfTheMaximumAndNeverPastIt) {
    const HealCase& c = GetParam();
    HeroParts hero = BuildHero({.health = 100.0f});
    auto particles = Record<TriggerParticles>();
    hero.controller->TakeDamage(c.damage);
    hero.controller->AddHealth(c.fraction);
    EXPECT_FLOAT_EQ(hero.controller->Health(), c.expected);
    EXPECT_FLOAT_EQ(hero.bar->Value(), c.expected);
    EXPECT_TRUE(hero.bar->IsShown());
    // One burst is expected in each case, even where the heal restores nothing (full health, or a
    // fraction of 0). The assert also guards the records[0] reads below.
    ASSERT_EQ(particles->Count(), 1u);
    EXPECT_EQ(particles->records[0].particleType, ParticleType::PlayerHeal);
    EXPECT_EQ(particles->records[0].emitPosition, hero.object->GetTransform().Position());
    EXPECT_EQ(particles->records[0].direction, Vec3(0.0f));
    EXPECT_EQ(particles->records[0].emitCount, 0);
}

// The case name becomes the test's suffix, so it has to be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Cases, PlayerHealTest,
                         ::testing::Values(HealCase{"ninetyPercentPlusThirty", 10.0f, 0.3f, 100.0f},
                                           HealCase{"halfPlusThirty", 50.0f, 0.3f, 80.0f},
                                           HealCase{"fullStaysFull", 0.0f, 0.5f, 100.0f},
                                           HealCase{"nothingHealsNothing", 40.0f, 0.0f, 60.0f}),
                         [](const auto& p) { return std::string(p.param.name); });

// The fraction is of the maximum, not of what is left: 200 - 150 = 50, plus 0.25 x 200 = 50, gives
// 100. A quarter of the remaining 50 would give only 62.5.
TEST_F(PlayerControllerTest, AnUpgradeHealsByItsHealFraction) {
    HeroParts hero = BuildHero({.health = 200.0f});
    hero.controller->TakeDamage(150.0f);
    const UpgradeConfig config{.PlayerHealProcent = 0.25f};
    // The signal carries only the address of config, so config has to live at least through this
    // call.
    Bus().Fire(UpgradePlayerStats{.upgradConfig = &config});
    EXPECT_FLOAT_EQ(hero.controller->Health(), 100.0f);
}

// Health is not clamped at zero, while the bar is. No offer appears at 5 health; the first comes
// with the hit that crosses zero.
TEST_F(PlayerControllerTest, EveryHitAtOrBelowZeroOpensTheReviveOfferAndSwitchesTheJoystickOff) {
    HeroParts hero = BuildHero({.health = 100.0f});
    auto offers = Record<ActivateRevievCanvas>();
    hero.controller->TakeDamage(95.0f);
    EXPECT_EQ(offers->Count(), 0u);
    EXPECT_TRUE(joystick->GetGameObject().ActiveSelf());

    hero.controller->TakeDamage(25.0f); // 5 -> -20
    EXPECT_FLOAT_EQ(hero.controller->Health(), -20.0f);
    EXPECT_EQ(offers->Count(), 1u);
    EXPECT_FALSE(joystick->GetGameObject().ActiveSelf());
    EXPECT_FLOAT_EQ(hero.bar->Value(), 0.0f) << "the bar shows an empty hero, not a negative one";

    // From -20 to -30: a hero who is already down still takes the hit, and each such hit sends
    // another offer, so a listener has to cope with repeats.
    hero.controller->TakeDamage(10.0f); // before the player has decided
    EXPECT_EQ(offers->Count(), 2u);
}

TEST_F(PlayerControllerTest, ARevivedHeroIsFullAndTakesNoDamageForTwoSeconds) {
    HeroParts hero = BuildHero({.health = 100.0f});
    auto shields = Record<ReviveShieldEffect>();
    auto particles = Record<TriggerParticles>();
    hero.controller->TakeDamage(95.0f);
    hero.controller->TakeDamage(25.0f);
    // Makes sure the fall really switched the joystick off; otherwise the check after the revive
    // would pass without the revive doing anything.
    ASSERT_FALSE(joystick->GetGameObject().ActiveSelf());

    Bus().Fire(SecondChance{});
    EXPECT_FLOAT_EQ(hero.controller->Health(), 100.0f) << "full, whatever the last hit left";
    EXPECT_TRUE(joystick->GetGameObject().ActiveSelf());
    EXPECT_FALSE(joystick->IsPressed()) << "re-centred: pressed and let go";
    EXPECT_EQ(hero.controller->CurrentState(), State::Attack);
    EXPECT_FALSE(hero.controller->CanTakeDamage());
    ASSERT_EQ(shields->Count(), 1u);
    EXPECT_EQ(shields->records[0].target.Get(), &hero.object->GetTransform());
    EXPECT_FLOAT_EQ(shields->records[0].duration, 2.0f);
    EXPECT_EQ(particles->Count(), 1u) << "the revive heals with the heal effect";

    // 1.9 s is just inside the 2 s of protection, so the hit is ignored altogether rather than
    // stored for later. The 0.2 s further down brings the total to 2.1 s, just past it.
    Seconds(1.9f);
    hero.controller->TakeDamage(50.0f);
    EXPECT_FLOAT_EQ(hero.controller->Health(), 100.0f);
    EXPECT_FALSE(hero.controller->CanTakeDamage());

    Seconds(0.2f);
    EXPECT_TRUE(hero.controller->CanTakeDamage());
    hero.controller->TakeDamage(50.0f);
    EXPECT_FLOAT_EQ(hero.controller->Health(), 50.0f);
}

// The second hit comes 0.6 s after the first. At 1.2 s the bar is still up, although a timer
// counted from the first hit would have run out at 1.0 s. At 1.7 s, 1.1 s after the last hit, it
// is gone.
TEST_F(PlayerControllerTest, TheHealthBarShowsOnEveryChangeAndHidesASecondAfterTheLast) {
    HeroParts hero = BuildHero({.health = 100.0f});
    EXPECT_FALSE(hero.bar->IsShown()) << "hidden at the start";
    EXPECT_FLOAT_EQ(hero.bar->MaxValue(), 100.0f);

    hero.controller->TakeDamage(10.0f);
    EXPECT_TRUE(hero.bar->IsShown());
    EXPECT_FLOAT_EQ(hero.bar->Fill(), 0.9f);
    Seconds(0.6f);
    hero.controller->TakeDamage(10.0f); // postpones the hide
    Seconds(0.6f);
    EXPECT_TRUE(hero.bar->IsShown());
    Seconds(0.5f);
    EXPECT_FALSE(hero.bar->IsShown());
}

TEST_F(PlayerControllerTest, PressAndReleaseSwitchEveryHandlerBetweenRunAndAttack) {
    HeroParts hero = BuildHero();
    // Pins the number of handlers, so adding one fails here until its state is checked below as
    // well.
    ASSERT_EQ(hero.controller->Handlers().size(), 2u);
    EXPECT_EQ(hero.controller->CurrentState(), State::Attack);

    Stick({0.0f, 1.0f}, true);
    EXPECT_EQ(hero.controller->CurrentState(), State::Run);
    EXPECT_EQ(hero.movement->GetState(), State::Run);
    EXPECT_EQ(hero.animation->GetState(), State::Run);

    Stick({0.0f, 0.0f}, false);
    EXPECT_EQ(hero.controller->CurrentState(), State::Attack);
    EXPECT_EQ(hero.movement->GetState(), State::Attack);
    EXPECT_EQ(hero.animation->GetState(), State::Attack);
}

TEST_F(PlayerControllerTest, TheBackpackPaysOutOnlyWhileTheJoystickIsReleased) {
    HeroParts hero = BuildHero({.backpack = true});
    ASSERT_NE(hero.backpack, nullptr);
    Stick({0.0f, 1.0f}, true);
    EXPECT_FALSE(hero.backpack->CanSpendNow());
    Stick({0.0f, 0.0f}, false);
    EXPECT_TRUE(hero.backpack->CanSpendNow());
    // Pressed again so that the hero is running when the fatal hit lands; the return to Attack
    // below can then only come from the fall.
    Stick({1.0f, 0.0f}, true);
    EXPECT_FALSE(hero.backpack->CanSpendNow());
    // Falling switches the joystick off, which lets it go: the hero stands.
    hero.controller->TakeDamage(1000.0f);
    EXPECT_EQ(hero.controller->CurrentState(), State::Attack);
    EXPECT_TRUE(hero.backpack->CanSpendNow());
}

TEST_F(PlayerControllerTest, ADestroyedHeroNoLongerListensToTheJoystick) {
    HeroParts hero = BuildHero();
    // The frame after Destroy gives the removal time to take effect before the stick moves.
    scene->Destroy(*hero.object);
    Frames(1);
    Stick({0.0f, 1.0f}, true); // would reach into the destroyed hero
    Stick({0.0f, 0.0f}, false);
    // There is no value to compare: the test passes by getting here without touching the dead
    // hero.
    SUCCEED();
}

TEST_F(PlayerControllerTest, TheDeveloperKeysHitTheHeroAndEndTheStage) {
    HeroParts hero = BuildHero({.health = 250.0f});
    auto finishes = Record<records::FinishLevelHandler::FinishSignal>();

    // One press costs 100 health, 250 to 150, though two frames run after it.
    keys.Press(Key::Delete);
    Frames(2);
    EXPECT_FLOAT_EQ(hero.controller->Health(), 150.0f) << "one press, one hit";

    // Shift ends the stage as a win and Control as a loss; the records are checked in that order.
    keys.Press(Key::LeftShift);
    Frames(2);
    keys.Press(Key::LeftControl);
    Frames(2);
    ASSERT_EQ(finishes->Count(), 2u);
    EXPECT_TRUE(finishes->records[0].IsWin);
    EXPECT_FALSE(finishes->records[1].IsWin);
    EXPECT_EQ(finishes->records[1].AmountOfPoints, 0);
    EXPECT_FALSE(finishes->records[1].ShowPoints);
}

TEST_F(PlayerControllerTest, ADeveloperKeyActsOncePerPressHoweverManyTicksTheFrameHolds) {
    HeroParts hero = BuildHero({.health = 1000.0f});
    // If the key acted once per physics tick, the three ticks of the first step alone would take
    // 300 and leave 700. One press has to take 100 in total.
    keys.Press(Key::Delete);
    engine.Step(3.0f * Frame);  // three physics ticks in one frame
    engine.Step(Frame * 0.25f); // and frames without one
    engine.Step(Frame * 0.25f);
    Frames(2);
    EXPECT_FLOAT_EQ(hero.controller->Health(), 900.0f);
}

TEST_F(PlayerControllerTest, AFreshInstallOwnsAndWearsSkinZero) {
    ASSERT_TRUE(StoredSkins().empty());
    HeroParts hero = BuildHero({.skinIds = {0, 1, 2}});
    // The build itself writes this save. The text is compared exactly, so key order and the
    // spelling "Equiped" are part of the stored format.
    EXPECT_EQ(StoredSkins(), R"({"data":[{"ID":0,"Equiped":true}]})");
    EXPECT_EQ(Shown(hero), (std::vector<bool>{true, false, false}));
}

TEST_F(PlayerControllerTest, TheEquippedSkinIsShownAndReportsItsStatsUnchanged) {
    StoreSkins(R"({"data":[{"ID":0,"Equiped":false},{"ID":2,"Equiped":true}]})");
    auto stats = Record<UpgradePlayerStatsByClothes>();
    HeroParts hero = BuildHero({.moveSpeed = 100.0f, .skinIds = {0, 1, 2}});
    EXPECT_EQ(Shown(hero), (std::vector<bool>{false, false, true}));
    // The skin, then the clothes (none equipped).
    ASSERT_EQ(stats->Count(), 2u);
    EXPECT_EQ(stats->records[0].Health, 25);
    EXPECT_EQ(stats->records[0].Damage, 0);
    EXPECT_EQ(stats->records[0].MoveSpeed, 4);
    EXPECT_EQ(stats->records[1].Health, 0);
    // The skin's 4 is added to the base speed of 100, and the empty clothes report adds nothing.
    EXPECT_FLOAT_EQ(hero.movement->MoveSpeed(), 104.0f);
}

TEST_F(PlayerControllerTest, ClothingReportsHealthTwiceAndItsStageStats) {
    StoreSkins(R"({"data":[{"ID":0,"Equiped":true}]})");
    // Two equipped items, but still a single clothes report: the second record holds their sum, to
    // which only 501 contributes.
    StoreItems(R"({"data":[{"ID":7,"Stage":0,"Equiped":true},{"ID":501,"Stage":0,"Equiped":true}]})");
    auto stats = Record<UpgradePlayerStatsByClothes>();
    HeroParts hero = BuildHero({.moveSpeed = 100.0f});
    // Skin 0 has no stats; item 7 is not in the catalogue and gives nothing.
    ASSERT_EQ(stats->Count(), 2u);
    EXPECT_EQ(stats->records[1].Health, 20);
    EXPECT_EQ(stats->records[1].Damage, 3);
    EXPECT_EQ(stats->records[1].MoveSpeed, 6);
    EXPECT_FLOAT_EQ(hero.movement->MoveSpeed(), 106.0f);
}

TEST_F(PlayerControllerTest, ClothingPastItsLastStageOrTakenOffGivesNothing) {
    StoreSkins(R"({"data":[{"ID":0,"Equiped":true}]})");
    // The first save has the item worn at a stage beyond its last, the second has a valid stage
    // but the item not worn.
    for (const char* items :
         {R"({"data":[{"ID":501,"Stage":2,"Equiped":true}]})", R"({"data":[{"ID":501,"Stage":1,"Equiped":false}]})"}) {
        SCOPED_TRACE(items);
        StoreItems(items);
        auto stats = Record<UpgradePlayerStatsByClothes>();
        HeroParts hero = BuildHero();
        // The clothes report is sent even when it is all zeros, so the count stays at two.
        ASSERT_EQ(stats->Count(), 2u);
        EXPECT_EQ(stats->records[1].Health, 0);
        EXPECT_EQ(stats->records[1].MoveSpeed, 0);
        // Removes this round's hero before the next one is built, so that the rounds do not mix.
        scene->Destroy(*hero.object);
        Frames(1);
    }
}

TEST_F(PlayerControllerTest, AnUnreadableSkinSaveShowsTheDefaultSkinAndIsLeftAsItIs) {
    StoreSkins("not a list");
    auto stats = Record<UpgradePlayerStatsByClothes>();
    // Has to exist before the build, since the error is logged while the hero loads its skins.
    testing::ExpectLogErrors expect{"Saved list 'skinsData' cannot be read (not JSON"};
    HeroParts hero = BuildHero({.skinIds = {0, 1}});
    EXPECT_EQ(Shown(hero), (std::vector<bool>{true, false}));
    // Unlike an empty save, which gets the default written into it, an unreadable one is not
    // overwritten.
    EXPECT_EQ(StoredSkins(), "not a list");
    for (const auto& record : stats->records) {
        EXPECT_EQ(record.MoveSpeed, 0);
    }
}

TEST_F(PlayerControllerTest, PreviewAndRedrawChooseWhichSkinIsShown) {
    StoreSkins(R"({"data":[{"ID":1,"Equiped":true}]})");
    HeroParts hero = BuildHero({.skinIds = {0, 1, 2}});
    // A child that is no skin is not one of the skin items.
    scene->CreateGameObject("Backpack", &hero.object->GetTransform());
    ASSERT_EQ(hero.controller->ReturnSkinItems().size(), 3u);
    EXPECT_EQ(hero.controller->ReturnSkinItems()[2]->ID, 2);

    // A preview changes only what is shown. Skin 1 stays the equipped one, so the redraw brings it
    // back.
    Bus().Fire(PreviewSkin{.skinID = 2, .price = 1000});
    EXPECT_EQ(Shown(hero), (std::vector<bool>{false, false, true}));
    Bus().Fire(RedrawAssets{});
    EXPECT_EQ(Shown(hero), (std::vector<bool>{false, true, false}));
}

} // namespace
} // namespace holdout::herotest
