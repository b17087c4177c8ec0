/*
 * Follows clothes and skins from the save system to the hero who wears them. A test first writes
 * owned and worn things in the main menu, then enters the stage, where the hero reads the same
 * saves, shows its skin and reports its bonuses. The fixture collects those reports and compares
 * them, along with move speed and weapon damage, with sums read from the catalogues. The saves
 * live in memory and outlast the change of scene, which is what carries the outfit from the menu
 * to the stage.
 */
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "game/base/signals/CombatSignals.h"
#include "game/combat/MovementHandler.h"
#include "game/combat/PlayerController.h"
#include "game/combat/ShootingModule.h"
#include "game/meta/InventoryItem.h"
#include "game/meta/SaveSystem.h"
#include "game/meta/SaveType.h"
#include "game/meta/SkinItem.h"
#include "game/meta/SkinsConfig.h"
#include "tests/game/flow/FlowTestSupport.h"

namespace holdout::flowtest {
namespace {

// Positions in the game's scene list, as LoadScene takes them.
constexpr int MenuIndex = 1;
constexpr int StageIndex = 2;

// Owns the subscription that hears what the hero reports of its outfit.
class OutfitProbe final : public Behaviour {};

// What the hero's outfit adds up to, read from the shipped catalogues.
struct Bonus {
    // Plain catalogue numbers, before any factor the hero applies to them.
    int health = 0;
    int damage = 0;
    int speed = 0;
};

// The shipped game on saves kept by the test: the menu, where the shop and the inventory change what the
// player owns and wears, and stage 1, where the hero puts it on.
class HeroOutfitStage : public ::testing::Test {
protected:
    // The hero's speed before any bonus. The expected speeds are built on it, so it has to match
    // the Hero template.
    static constexpr float TemplateMoveSpeed = 200.0f;

    // In the main menu's save system, as the inventory leaves it.
    void OwnInMenu(SaveType type, int id, int stage, bool equipped) {
        // The menu is loaded for the first call and kept for the ones after it, so several things
        // can be added in a row to the same save system.
        if (!launch.engine.HasActiveScene() || launch.ActiveIndex() != MenuIndex) {
            launch.engine.LoadScene(MenuIndex);
            launch.Frames(2);
        }
        SaveSystem* save = SaveSystem::Instance(launch.ActiveScene());
        // Fatal asserts need a function that returns void, so the helpers that return a value
        // throw an exception instead.
        ASSERT_NE(save, nullptr) << "the main menu has no save system";
        ASSERT_TRUE(save->AddNewObject(type, id, stage, equipped));
    }

    // Loads stage 1, hears the hero's start, and lets the start pass run.
    void EnterStage() {
        // The order matters: the scene must exist before the probe can be placed in it, and the
        // probe must listen before the first frames run, because the hero sends its reports during
        // them.
        launch.engine.LoadScene(StageIndex);
        auto& probe = launch.ActiveScene().CreateGameObject("OutfitProbe").AddComponent<OutfitProbe>();
        launch.Bus().Sub<UpgradePlayerStatsByClothes>(
            probe, [this](UpgradePlayerStatsByClothes stats) { reported.push_back(stats); });
        launch.Frames(2);
    }

    SaveSystem& StageSave() {
        SaveSystem* save = SaveSystem::Instance(launch.ActiveScene());
        if (save == nullptr) {
            throw std::runtime_error("stage 1 has no save system");
        }
        return *save;
    }
    GameObject& Hero() { return launch.Object("Hero"); }
    std::vector<ShootingModule*> Modules() {
        return {launch.Object("Hero/LeftModule").GetComponent<ShootingModule>(),
                launch.Object("Hero/RightModule").GetComponent<ShootingModule>()};
    }
    std::vector<int> ShownSkins() {
        std::vector<int> shown;
        // Searches inactive children too and then keeps the active ones, so the result lists what
        // is visible, and two skins shown at once would appear as two entries.
        for (SkinItem* skin : Hero().GetComponentsInChildren<SkinItem>(true)) {
            if (skin->GetGameObject().ActiveSelf()) {
                shown.push_back(skin->ID);
            }
        }
        return shown;
    }
    // The catalogue stats of an item at an upgrade stage, or of a skin.
    Bonus ItemBonus(int id, int stage) {
        const Item* item = StageSave().GetAllItems()->Find(id);
        // Any gap in the catalogue stops the test with a message that names the item. Stages count
        // from zero, so stage 1 is the second one.
        if (item == nullptr || item->ItemData == nullptr || item->ItemData->StageData(stage) == nullptr) {
            throw std::runtime_error("no item " + std::to_string(id) + " at stage " + std::to_string(stage));
        }
        const ItemData& data = *item->ItemData->StageData(stage);
        return {data.Health, data.Damage, data.Speed};
    }
    Bonus SkinBonus(int id) {
        const Skin* skin = StageSave().GetSkinsConfig()->Find(id);
        if (skin == nullptr) {
            throw std::runtime_error("no skin " + std::to_string(id));
        }
        return {skin->ItemData->Health, skin->ItemData->Damage, skin->ItemData->Speed};
    }

    ShippedGame game;
    // Declared before launch, which keeps using it: members are built in this order and destroyed
    // in reverse.
    MemoryPreferenceStore saves;
    Launch launch{game.composition.content, saves};
    std::vector<UpgradePlayerStatsByClothes> reported;
};

TEST_F(HeroOutfitStage, EveryShippedSceneKeepsTheSavesWithBothCatalogues) {
    for (int index = 0; index < 4; ++index) {
        launch.engine.LoadScene(index);
        launch.Frames(1);
        SCOPED_TRACE(launch.ActiveScene().Name());
        SaveSystem* save = SaveSystem::Instance(launch.ActiveScene());
        ASSERT_NE(save, nullptr);
        EXPECT_NE(save->GetAllItems().Get(), nullptr);
        EXPECT_NE(save->GetSkinsConfig().Get(), nullptr);
    }
}

TEST_F(HeroOutfitStage, AFreshPlayerStartsAsTheSurvivorWithNoBonus) {
    EnterStage();

    EXPECT_EQ(ShownSkins(), std::vector<int>{0});
    EXPECT_EQ(StageSave().LoadEquippedSkinID(), 0) << "the default skin is owned and worn from the first stage";
    EXPECT_EQ(StageSave().GetSkinsConfig()->Find(0)->Name, "Survivor");
    EXPECT_EQ(StageSave().ReturnEquippedItems()->size(), 0U);
    // Two reports are expected even with an empty outfit, so the count alone does not tell whether
    // a bonus exists; the loop checks the values.
    EXPECT_EQ(reported.size(), 2U) << "the skin and the items still report, with nothing to add";
    for (const UpgradePlayerStatsByClothes& stats : reported) {
        EXPECT_EQ(stats.Health, 0);
        EXPECT_EQ(stats.Damage, 0);
        EXPECT_EQ(stats.MoveSpeed, 0);
    }
    EXPECT_FLOAT_EQ(Hero().GetComponent<MovementHandler>()->MoveSpeed(), TemplateMoveSpeed);
    for (ShootingModule* module : Modules()) {
        EXPECT_EQ(module->UpgradedDamage(), 0);
    }
}

TEST_F(HeroOutfitStage, WhatThePlayerWearsInTheMenuIsOnTheHeroAtStageStart) {
    // Cap at its second stage, sneakers at their third, worn; hiking boots owned and left in the bag.
    OwnInMenu(SaveType::Items, 101, 1, true);
    OwnInMenu(SaveType::Items, 401, 2, true);
    OwnInMenu(SaveType::Items, 402, 0, false);
    // Skin 0 is stored as owned but not worn, so skin 3 is the one that should be shown.
    OwnInMenu(SaveType::Skins, 0, 0, false);
    OwnInMenu(SaveType::Skins, 3, 0, true);

    EnterStage();

    // Read after entering the stage, because the lookup goes through the save system of the active
    // scene. The stages match those stored above, 1 for the cap and 2 for the sneakers.
    const Bonus cap = ItemBonus(101, 1);
    const Bonus sneakers = ItemBonus(401, 2);
    const Bonus commando = SkinBonus(3);
    // A bonus of zero would let the later checks pass even if nothing had been applied, so the
    // catalogue must really add something here.
    ASSERT_GT(cap.damage, 0) << "the test needs an item that adds damage";
    ASSERT_GT(sneakers.speed, 0) << "the test needs an item that adds speed";
    ASSERT_GT(commando.damage, 0) << "the test needs a skin that adds damage";
    ASSERT_GT(commando.speed, 0) << "the test needs a skin that adds speed";

    EXPECT_EQ(ShownSkins(), std::vector<int>{3});
    ASSERT_EQ(reported.size(), 2U) << "one report for the skin, one for the items";
    // The order of the reports is part of the check: the skin comes first with its numbers
    // unchanged, then the items as one sum.
    EXPECT_EQ(reported[0].Health, commando.health);
    EXPECT_EQ(reported[0].Damage, commando.damage);
    EXPECT_EQ(reported[0].MoveSpeed, commando.speed);
    // Health from items is multiplied by the clothes factor, whereas the skin's health above is
    // compared without it.
    EXPECT_EQ(reported[1].Health, PlayerController::ClothesHealthFactor * (cap.health + sneakers.health));
    EXPECT_EQ(reported[1].Damage, cap.damage + sneakers.damage);
    EXPECT_EQ(reported[1].MoveSpeed, cap.speed + sneakers.speed);

    // All three speed bonuses add to the template's value: with 10, 0 and 5, for example, the hero
    // would move at 215. The hiking boots are left out, as they are not worn.
    const float speed = TemplateMoveSpeed + static_cast<float>(commando.speed + cap.speed + sneakers.speed);
    ASSERT_LT(speed, MovementHandler::MaxMoveSpeed) << "below the speed cap, so the whole bonus shows";
    EXPECT_FLOAT_EQ(Hero().GetComponent<MovementHandler>()->MoveSpeed(), speed);
    // Both modules must carry the full damage sum, not a share of it each.
    for (ShootingModule* module : Modules()) {
        EXPECT_EQ(module->UpgradedDamage(), commando.damage + cap.damage + sneakers.damage);
    }
}

} // namespace
} // namespace holdout::flowtest
