/*
 * Checks the upgrade offers and the power-up pad against the game's shipped content instead of a
 * scene made in code. The fixture launches the game with saves held in memory, loads scene 2 and
 * looks up the choice controller there. One test goes through the offer list for gaps and repeats;
 * the other follows a choice from the pad's action through the cards and a tap to the remembered
 * upgrade and the line on screen.
 */
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/autopilot/CardPicker.h"
#include "game/base/ChoiceConfig.h"
#include "game/base/UpgradeConfig.h"
#include "game/economy/ChoiceController.h"
#include "game/economy/ResourceTaker.h"
#include "game/flow/GameController.h"
#include "tests/game/flow/FlowTestSupport.h"

namespace holdout {
namespace {

using flowtest::Launch;
using flowtest::ShippedGame;

class ChoiceStageTest : public ::testing::Test {
protected:
    ChoiceStageTest() : launch(game.composition.content, saves) {
        launch.engine.LoadScene(2);
        launch.Frames(3);
        controller = launch.ActiveScene().FindObjectOfType<ChoiceController>();
    }

    // The order matters: launch is built from game and saves, so it must be declared after them,
    // and it is then destroyed before them.
    ShippedGame game;
    MemoryPreferenceStore saves;
    Launch launch;
    // Stays null when the scene has no controller, so each test asserts it before use.
    ChoiceController* controller = nullptr;
};

// The first stage offers every hero weapon, every bullet buff once, hero and soldier boosts, each with a
// caption, a picture and an explanation.
TEST_F(ChoiceStageTest, TheFirstStagesOfferListCoversEveryKind) {
    ASSERT_NE(controller, nullptr);
    std::set<WeaponType> weapons;
    std::set<BuffTypes> buffs;
    std::set<UpgradeType> kinds;
    for (const ChoiceConfig* offer : controller->UpgradesList()) {
        SCOPED_TRACE(offer->id);
        EXPECT_FALSE(offer->upgradeText.empty());
        EXPECT_FALSE(offer->upgradeSprite.empty());
        EXPECT_FALSE(offer->upgradeExplanation.empty());
        kinds.insert(offer->upgradeType);
        // A weapon offer is told apart by its weapon type and need not carry upgrade values, so it
        // skips the checks below.
        if (offer->upgradeType == UpgradeType::Weapon) {
            weapons.insert(offer->weaponType);
            continue;
        }
        ASSERT_NE(offer->upgradeConfig, nullptr) << "every other kind carries values";
        if (offer->upgradeType == UpgradeType::Global) {
            // The second part of insert's result is false when the buff is already in the set,
            // which catches a repeated offer.
            EXPECT_TRUE(buffs.insert(offer->upgradeConfig->BuffType).second) << "one offer per buff";
        }
    }
    EXPECT_EQ(kinds.size(), 4u);
    // The set holds no duplicates, so a size equal to the number of names means that every buff
    // has an offer. A buff added without one fails here.
    EXPECT_EQ(buffs.size(), EnumNames<BuffTypes>::Names.size());
    for (const WeaponType type : {WeaponType::AK47, WeaponType::Uzi, WeaponType::Pistol, WeaponType::GrenadeLauncher,
                                  WeaponType::Shotgun, WeaponType::P90, WeaponType::Arbalet}) {
        EXPECT_TRUE(weapons.contains(type)) << EnumNames<WeaponType>::Names[static_cast<int>(type)];
    }
}

// The stage's power-up pad brings up three different cards; a tap on one applies it and shows its line.
TEST_F(ChoiceStageTest, ThePowerUpPadOpensThreeCardsAndATapAppliesOne) {
    ASSERT_NE(controller, nullptr);
    auto* pad = launch.Object("Pads/PowerUpPad").GetComponent<ResourceTaker>();
    ASSERT_NE(pad, nullptr);
    ASSERT_TRUE(pad->IsPowerUp());
    // Calls the pad's action directly, so the test needs neither units nor a hero standing on the
    // pad.
    pad->ActionByType(true);
    launch.Seconds(0.5f);
    ASSERT_TRUE(controller->ChoosingNow());
    const auto points = CardPicker::TappableCards(launch.ActiveScene(), *launch.engine.GetSystem<UiSystem>());
    ASSERT_EQ(points.size(), 3u) << "three cards on a 540 x 960 screen, none covered";
    for (const Vec2 point : points) {
        EXPECT_TRUE(point.x > 0.0f && point.x < 540.0f && point.y > 0.0f && point.y < 960.0f);
    }

    launch.Tap(points[2]);
    launch.Seconds(0.5f);
    EXPECT_FALSE(controller->ChoosingNow());
    const auto* gameController = launch.ActiveScene().FindObjectOfType<GameController>();
    ASSERT_NE(gameController, nullptr);
    ASSERT_EQ(gameController->ReturnUpgrades().size(), 1u) << "the taken offer is remembered for the save";
    // Which card lies under the third point is not fixed here, so the expected line is taken from
    // the offer that was remembered.
    const ChoiceConfig* taken = gameController->ReturnUpgrades().front().Get();
    const Text* line = launch.Object("ChoiceCanvas/Explanation/Text").GetComponent<Text>();
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->GetText(), taken->upgradeExplanation);
}

} // namespace
} // namespace holdout
