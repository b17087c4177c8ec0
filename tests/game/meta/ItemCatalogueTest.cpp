/*
 * Checks the shipped item and skin catalogues as data, then checks what taking an entry from them
 * does to the player's save. The content is loaded once for the suite and shared through a static
 * pointer, while each fixture test gets its own engine, an in-memory store and a scene whose
 * SaveSystem is wired to both catalogues. TakeObject goes through that SaveSystem into the store,
 * and the tests compare the raw JSON found there. The tests at the end build their values by hand
 * and need no shipped content.
 */
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "app/GameComposition.h"
#include "engine/content/ContentError.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/RandomService.h"
#include "engine/core/Scene.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "game/meta/AllItems.h"
#include "game/meta/InventoryItem.h"
#include "game/meta/SaveSystem.h"
#include "game/meta/SkinsConfig.h"

namespace holdout {
namespace {

// The highest stage the inventory's upgrade button reaches; every item needs stats up to it.
constexpr int LastStage = 5;

// The shipped content, read once for the whole suite.
class ItemCatalogueTest : public ::testing::Test {
protected:
    // Content errors are thrown as one formatted list, because the tests go on to use the
    // catalogues as if loading had succeeded.
    static void SetUpTestSuite() {
        game = std::make_unique<GameComposition>();
        const auto errors = game->LoadContent(ResolveContentFolder({}));
        if (!errors.empty()) {
            throw std::runtime_error("content errors:\n" + FormatContentErrors(errors));
        }
    }
    // Frees the content when the suite ends; the static pointer would otherwise hold it until the
    // program's own teardown.
    static void TearDownTestSuite() { game.reset(); }

    // The store is installed before the scene and its SaveSystem exist, so everything the
    // SaveSystem writes lands in a store that belongs to this test alone.
    ItemCatalogueTest() {
        engine.SetPreferences(std::make_unique<MemoryPreferenceStore>());
        scene = &engine.LoadEmptyScene();
        save = &scene->CreateGameObject("Save").AddComponent<SaveSystem>();
        save->SetCatalogues(game->content.FindAssetRef<AllItems>("items.all"),
                            game->content.FindAssetRef<SkinsConfig>("skins.all"));
    }

    const AllItems& Items() const { return save->GetAllItems().Checked(); }
    const SkinsConfig& Skins() const { return save->GetSkinsConfig().Checked(); }
    std::string Stored(std::string_view key) const { return engine.GetPreferences().GetString(key, "<missing>"); }

    static std::unique_ptr<GameComposition> game;
    Engine engine;
    // Both pointers refer into the loaded scene, which the engine owns. After another scene is
    // loaded they must not be used.
    Scene* scene = nullptr;
    SaveSystem* save = nullptr;
};

std::unique_ptr<GameComposition> ItemCatalogueTest::game;

TEST_F(ItemCatalogueTest, EveryItemIsCataloguedOnceWithStatsForEveryStage) {
    std::set<int> ids;
    std::set<const InventoryItem*> listed;
    std::map<ItemType, std::set<ItemRarity>> rarities;
    for (const Item& item : Items().allItems) {
        ASSERT_NE(item.ItemData, nullptr);
        const InventoryItem& i = *item.ItemData;
        SCOPED_TRACE(i.Name);
        EXPECT_TRUE(ids.insert(i.ID).second) << "ID " << i.ID << " is used twice";
        listed.insert(&i);
        rarities[i.itemType].insert(i.ItemRarity);
        EXPECT_FALSE(i.Name.empty());
        EXPECT_FALSE(i.Image.empty());
        // Stages run from 0 to LastStage inclusive, so a LastStage of 5 needs 6 rows. This has to
        // be an ASSERT, since the loop below indexes the rows by stage and would read past the end
        // of a shorter list.
        ASSERT_EQ(i.itemData.size(), static_cast<std::size_t>(LastStage + 1));
        for (int stage = 0; stage <= LastStage; ++stage) {
            const ItemData& data = i.itemData[static_cast<std::size_t>(stage)];
            EXPECT_GE(data.Health, 0);
            EXPECT_GE(data.Damage, 0);
            EXPECT_GE(data.Speed, 0);
            EXPECT_GE(data.Armour, 0);
            // The last stage has no successor, so it has neither an upgrade cost nor a next row to
            // compare.
            if (stage < LastStage) {
                EXPECT_GT(data.UpgradeCost, 0) << "stage " << stage << " must cost something to leave";
                const ItemData& next = i.itemData[static_cast<std::size_t>(stage + 1)];
                // Only the sum of the four stats has to rise, so a stage may trade one stat for
                // another: going from 10 + 2 to 8 + 5 passes, as 12 becomes 13.
                EXPECT_GT(next.Health + next.Damage + next.Speed + next.Armour,
                          data.Health + data.Damage + data.Speed + data.Armour)
                    << "stage " << stage + 1 << " is no upgrade";
            }
        }
    }
    // The set holds addresses, so an item listed twice counts once and the size equals the asset
    // count only when no loaded item was left out.
    EXPECT_EQ(listed.size(), game->content.AllAssets<InventoryItem>().size())
        << "an item asset is not in the catalogue";
    // The sets must match exactly, so a missing rarity and an additional one both fail. A slot
    // without items gets an empty set from operator[] and fails the same way.
    for (ItemType slot : {ItemType::Head, ItemType::Jacket, ItemType::Pants, ItemType::Shoes, ItemType::Gloves}) {
        EXPECT_EQ(rarities[slot], (std::set<ItemRarity>{ItemRarity::Basic, ItemRarity::Rare, ItemRarity::Legendary}))
            << EnumToName(slot);
    }
}

TEST_F(ItemCatalogueTest, SkinsHaveUniqueIDsStatsAndAFreeDefault) {
    std::set<int> ids;
    for (const Skin& skin : Skins().skins) {
        SCOPED_TRACE(skin.Name);
        EXPECT_TRUE(ids.insert(skin.ID).second) << "ID " << skin.ID << " is used twice";
        EXPECT_NE(skin.ItemData.Get(), nullptr);
        EXPECT_FALSE(skin.Image.empty());
        EXPECT_GE(skin.Price, 0);
    }
    EXPECT_GE(ids.size(), 5u);
    const Skin* first = Skins().Find(0);
    ASSERT_NE(first, nullptr) << "every player starts with skin 0";
    EXPECT_EQ(first->Price, 0);
}

// The expected JSON lists the records in the order they were taken, not in ID order. The spelling
// "Equiped" is part of the stored format and has to stay as it is.
TEST_F(ItemCatalogueTest, TakingAnItemOwnsItOnceAtStageZeroUnequipped) {
    const Item& cap = Items().allItems.front();
    const Item& gloves = Items().allItems.back();
    EXPECT_TRUE(cap.TakeObject(*save));
    EXPECT_TRUE(gloves.TakeObject(*scene)) << "through the scene's save system";
    const std::string afterBoth = Stored(SaveSystem::ItemsKey);
    EXPECT_EQ(afterBoth, R"({"data":[{"ID":)" + std::to_string(cap.ItemData->ID) + R"(,"Stage":0,"Equiped":false},)" +
                             R"({"ID":)" + std::to_string(gloves.ItemData->ID) + R"(,"Stage":0,"Equiped":false}]})");
    // Taking an owned item still reports success, so the return value alone does not tell a new
    // item from a repeated one; the unchanged text does.
    EXPECT_TRUE(cap.TakeObject(*save));
    EXPECT_EQ(Stored(SaveSystem::ItemsKey), afterBoth) << "a second copy changes nothing";
    EXPECT_EQ(save->ReturnEquippedItems(), std::vector<Item>{});

    EXPECT_FALSE(Item{}.TakeObject(*save)) << "an entry with no item";
}

// Unlike an item, a skin is equipped as soon as it is taken, and the one worn before is taken off:
// skin 0 flips to false when the last skin arrives.
TEST_F(ItemCatalogueTest, TakingASkinEquipsItAndGivesItsStats) {
    const Skin& first = *Skins().Find(0);
    const Skin& last = Skins().skins.back();
    // With a single skin in the catalogue the second take would be a repeat, and the switch from
    // one skin to another would go untested.
    ASSERT_NE(first.ID, last.ID);
    EXPECT_TRUE(first.TakeObject(*save));
    EXPECT_EQ(save->ReturnEquippedSkin(), first.ItemData.Get());
    EXPECT_TRUE(last.TakeObject(*scene));
    EXPECT_EQ(Stored(SaveSystem::SkinsKey),
              R"({"data":[{"ID":0,"Equiped":false},{"ID":)" + std::to_string(last.ID) + R"(,"Equiped":true}]})");
    EXPECT_EQ(save->LoadEquippedSkinID(), last.ID);
    EXPECT_EQ(save->ReturnEquippedSkin(), last.ItemData.Get());
}

// Both catalogue references are fetched through the SaveSystem before the bare scene replaces the
// one it lives in; fetching them afterwards would go through a dead object.
TEST_F(ItemCatalogueTest, TakingWithoutASaveSystemInTheSceneDoesNothing) {
    // The catalogues outlive the scene (they belong to the content), the save system does not.
    const AllItems& items = Items();
    const SkinsConfig& skins = Skins();
    Scene& bare = engine.LoadEmptyScene(1);
    EXPECT_FALSE(items.allItems.front().TakeObject(bare));
    EXPECT_FALSE(skins.skins.front().TakeObject(bare));
    // An empty store shows that the refused takes wrote nothing, and that setting up the fixture
    // did not either.
    EXPECT_TRUE(engine.GetPreferences().AllEntries().empty());
}

// Two rows make stages 0 and 1 valid, so 2 is the first index past the end and -1 the first one
// before the start.
TEST(InventoryItemTest, StageDataStopsAtTheLastAuthoredStage) {
    const InventoryItem item{.itemData = {{.Damage = 1}, {.Damage = 2}}};
    EXPECT_EQ(item.StageData(1)->Damage, 2);
    EXPECT_EQ(item.StageData(2), nullptr) << "an owned stage past the data gives no stats";
    EXPECT_EQ(item.StageData(-1), nullptr);
}

TEST(InventoryItemTest, GeneratedIDsStayInTheirRange) {
    // The fixed seed makes the thousand draws the same on each run, so the spread check below
    // cannot fail by chance.
    RandomService random(7);
    InventoryItem item;
    std::set<int> seen;
    for (int i = 0; i < 1000; ++i) {
        item.GenerateID(random);
        ASSERT_GE(item.ID, 0);
        ASSERT_LE(item.ID, InventoryItem::MaxGeneratedID);
        seen.insert(item.ID);
    }
    // Repeats are allowed, since the IDs are drawn without a check against earlier ones, but at
    // least 991 of the 1000 must differ.
    EXPECT_GT(seen.size(), 990u) << "IDs should spread over the range";
}

// Rows are dropped when a value is zero, not when it is negative: the second case loses its speed
// of 0, while the third keeps -3. Each row adds its own trailing comma and space, so empty data
// gives an empty string.
TEST(SkinDataTest, ThePanelListsTheStatsThatAreNotZeroUnderTheirLabels) {
    const struct {
        SkinData data;
        std::string shown;
    } cases[] = {
        {{}, ""},
        {{.Health = 10, .Damage = 2, .Speed = 0, .Armour = 5}, "生命值 10, 伤害 2, Armour 5, "},
        {{.Health = 0, .Damage = 0, .Speed = -3, .Armour = 0}, "速度 -3, "},
    };
    for (const auto& c : cases) {
        std::string shown;
        for (const SkinData::StatRow& row : c.data.StatRows()) {
            shown += std::string(PropertyLabel(row.type)) + " " + std::to_string(row.value) + ", ";
        }
        EXPECT_EQ(shown, c.shown);
    }
}

} // namespace
} // namespace holdout
