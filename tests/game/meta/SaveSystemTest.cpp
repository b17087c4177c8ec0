/*
 * Tests how SaveSystem changes, reads and protects the two lists it keeps as JSON text in the
 * preference store. The fixture puts a counting store into an engine, adds a SaveSystem to an
 * empty scene, and lets each test plant a text with Store, call an operation, and compare the
 * stored text and the number of writes. Catalogues are set only by tests that call UseCatalogue,
 * because the equipped queries answer differently without them. The later tests plant unreadable
 * texts and check that they stay untouched, are reported to the caller and are logged once per
 * text.
 */
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "game/meta/InventoryItem.h"
#include "game/meta/SaveDataError.h"
#include "game/meta/SaveSystem.h"
#include "tests/support/ExpectLogErrors.h"
#include "tests/support/LogCapture.h"

namespace holdout {
namespace {

// Used both as input and as expected output, so it must be in the exact compact form the writer
// produces.
constexpr std::string_view ItemsExample =
    R"({"data":[{"ID":3,"Stage":0,"Equiped":false},{"ID":7,"Stage":2,"Equiped":true}]})";
constexpr std::string_view SkinsExample = R"({"data":[{"ID":0,"Equiped":true}]})";

// A memory store that counts writes, so "nothing is written" is seen and not guessed from the text.
class CountingStore final : public IPreferenceStore {
public:
    int GetInt(std::string_view key, int defaultValue = 0) const override { return _store.GetInt(key, defaultValue); }
    void SetInt(std::string_view key, int value) override {
        ++writes;
        _store.SetInt(key, value);
    }
    std::string GetString(std::string_view key, std::string_view defaultValue = "") const override {
        return _store.GetString(key, defaultValue);
    }
    void SetString(std::string_view key, std::string_view value) override {
        // Counted without comparing values, so a rewrite with identical text still shows up as a
        // write.
        ++writes;
        _store.SetString(key, value);
    }
    bool HasKey(std::string_view key) const override { return _store.HasKey(key); }
    void DeleteKey(std::string_view key) override {
        // Deleting changes the store as well, so it counts even when the key was not there.
        ++writes;
        _store.DeleteKey(key);
    }
    void DeleteAll() override {
        ++writes;
        _store.DeleteAll();
    }
    std::vector<PreferenceEntry> AllEntries() const override { return _store.AllEntries(); }

    int writes = 0;

private:
    MemoryPreferenceStore _store;
};

// The error lines logged while it lives.
class ErrorLines {
public:
    // Counts lines and not occurrences: a line that holds the text twice adds one. Lines without
    // the error prefix are passed over, so a warning or a plain message cannot satisfy a test.
    int CountContaining(std::string_view part) const {
        int count = 0;
        for (const std::string& line : _capture.Lines()) {
            if (line.starts_with("error: ") && line.find(part) != std::string::npos) {
                ++count;
            }
        }
        return count;
    }

private:
    testing::LogCapture _capture;
};

class SaveSystemTest : public ::testing::Test {
protected:
    // The raw pointer is taken before the store is moved away; moving a unique_ptr leaves the
    // object where it is, so prefs stays valid while the engine keeps the store.
    SaveSystemTest() {
        auto store = std::make_unique<CountingStore>();
        prefs = store.get();
        engine.SetPreferences(std::move(store));
        scene = &engine.LoadEmptyScene();
        save = &scene->CreateGameObject("Save").AddComponent<SaveSystem>();
    }

    // A small catalogue: two items share ID 7, as an authoring slip could make them.
    void UseCatalogue() {
        items.allItems = {{.ItemData = &cap}, {.ItemData = &vest}, {.ItemData = &vestCopy}, {.ItemData = &boots}};
        // Only IDs 0 and 1 are known here. Tests use other skin IDs, such as 5, to stand for a
        // saved skin the catalogue lacks.
        skins.skins = {{.ID = 0, .ItemData = {&plain, "plain"}}, {.ID = 1, .ItemData = {&ranger, "ranger"}}};
        save->SetCatalogues({&items, "items"}, {&skins, "skins"});
    }

    // No text deletes the key, while an empty text stores an empty string; the two are different
    // starting points. The write count is reset at the end, so a test sees only the writes made
    // after its setup.
    void Store(std::string_view key, std::optional<std::string_view> text) {
        if (text) {
            prefs->SetString(key, *text);
        } else {
            prefs->DeleteKey(key);
        }
        prefs->writes = 0;
    }
    // The fallback text tells a missing key from one that holds an empty string.
    std::string Stored(std::string_view key) const { return prefs->GetString(key, "<missing>"); }

    Engine engine;
    // Not owned: the engine holds the store.
    CountingStore* prefs = nullptr;
    Scene* scene = nullptr;
    SaveSystem* save = nullptr;

    InventoryItem cap{.Name = "Cap", .ID = 3};
    InventoryItem vest{.Name = "Vest", .ID = 7};
    InventoryItem vestCopy{.Name = "Vest copy", .ID = 7};
    InventoryItem boots{.Name = "Boots", .ID = 9};
    AllItems items;
    SkinData plain{};
    SkinData ranger{.Health = 10, .Damage = 2};
    SkinsConfig skins;
};

// One row of the change table: the call to make, the text stored before it, and the text and write
// expected after it.
struct Change {
    const char* what;
    SaveType type;
    bool add; // else remove
    int id, stage;
    bool equipped;
    // nullopt starts without the key, whereas "" starts with the key present but empty.
    std::optional<std::string_view> before;
    std::string_view after;
    // Separate from the text comparison, because a removal that matches nothing rewrites the same
    // text: before equals after, yet one write is expected.
    bool written;
};

TEST_F(SaveSystemTest, ChangesFollowTheRulesOfEachList) {
    const Change changes[] = {
        {"first item on a fresh save", SaveType::Items, true, 3, 0, false, std::nullopt,
         R"({"data":[{"ID":3,"Stage":0,"Equiped":false}]})", true},
        {"an owned item at another stage", SaveType::Items, true, 3, 5, true, ItemsExample, ItemsExample, false},
        {"a new item goes last", SaveType::Items, true, 8, 1, false, ItemsExample,
         R"({"data":[{"ID":3,"Stage":0,"Equiped":false},{"ID":7,"Stage":2,"Equiped":true},)"
         R"({"ID":8,"Stage":1,"Equiped":false}]})",
         true},
        {"remove an exact item", SaveType::Items, false, 7, 2, true, ItemsExample,
         R"({"data":[{"ID":3,"Stage":0,"Equiped":false}]})", true},
        {"remove with the wrong stage still rewrites", SaveType::Items, false, 7, 1, true, ItemsExample, ItemsExample,
         true},
        {"remove with the wrong flag still rewrites", SaveType::Items, false, 7, 2, false, ItemsExample, ItemsExample,
         true},
        {"remove from an empty key writes the empty list", SaveType::Items, false, 1, 0, false, "", R"({"data":[]})",
         true},
        {"an equipped skin unequips the others; its stage is ignored", SaveType::Skins, true, 2, 9, true, SkinsExample,
         R"({"data":[{"ID":0,"Equiped":false},{"ID":2,"Equiped":true}]})", true},
        {"an unequipped skin leaves the others", SaveType::Skins, true, 2, 0, false, SkinsExample,
         R"({"data":[{"ID":0,"Equiped":true},{"ID":2,"Equiped":false}]})", true},
        {"an owned skin", SaveType::Skins, true, 0, 0, false, SkinsExample, SkinsExample, false},
        {"remove a skin with the wrong flag still rewrites", SaveType::Skins, false, 0, 0, false, SkinsExample,
         SkinsExample, true},
        {"remove a skin, stage ignored", SaveType::Skins, false, 0, 3, true, SkinsExample, R"({"data":[]})", true},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        const std::string_view key = c.type == SaveType::Items ? SaveSystem::ItemsKey : SaveSystem::SkinsKey;
        // Each row replaces the stored text first, so rows do not depend on their order, although
        // they share one SaveSystem.
        Store(key, c.before);
        const bool ok = c.add ? save->AddNewObject(c.type, c.id, c.stage, c.equipped)
                              : save->TryRemoveObject(c.type, c.id, c.stage, c.equipped);
        // True means the list could be handled, not that it changed. Adding an owned item and
        // removing an entry that does not match both return true.
        EXPECT_TRUE(ok);
        EXPECT_EQ(prefs->writes, c.written ? 1 : 0);
        EXPECT_EQ(Stored(key), c.after);
    }
}

TEST_F(SaveSystemTest, AChangedEntryMovesToTheEndAndKeysStayApart) {
    Store(SaveSystem::ItemsKey, ItemsExample);
    Store(SaveSystem::SkinsKey, SkinsExample);
    // Equipping the cap, as the inventory does it.
    ASSERT_TRUE(save->TryRemoveObject(SaveType::Items, 3, 0, false));
    // Remove and add together act as an update. The list goes from IDs 3, 7 to just 7 and then to
    // 7, 3, so the changed entry ends up last.
    ASSERT_TRUE(save->AddNewObject(SaveType::Items, 3, 0, true));
    EXPECT_EQ(Stored(SaveSystem::ItemsKey),
              R"({"data":[{"ID":7,"Stage":2,"Equiped":true},{"ID":3,"Stage":0,"Equiped":true}]})");
    EXPECT_EQ(Stored(SaveSystem::SkinsKey), SkinsExample);
    EXPECT_EQ(save->LoadItems().data.back(), (ObjSaveData{.ID = 3, .Stage = 0, .Equiped = true}));
}

TEST_F(SaveSystemTest, EveryChangeRereadsTheStoreInsteadOfTrustingItsCopy) {
    ASSERT_TRUE(save->AddNewObject(SaveType::Items, 1, 0, false));
    // Another save system (another scene) writes meanwhile.
    Store(SaveSystem::ItemsKey, R"({"data":[{"ID":5,"Stage":0,"Equiped":false}]})");
    // The copy in memory holds ID 1 from the first call, but the store now holds only ID 5. The
    // result must be 5 and 6; if ID 1 came back, the other writer's change would be lost.
    ASSERT_TRUE(save->AddNewObject(SaveType::Items, 6, 0, false));
    EXPECT_EQ(Stored(SaveSystem::ItemsKey),
              R"({"data":[{"ID":5,"Stage":0,"Equiped":false},{"ID":6,"Stage":0,"Equiped":false}]})");
}

TEST_F(SaveSystemTest, SaveWritesTheListAsLastLoaded) {
    EXPECT_TRUE(save->Save(SaveType::Skins));
    EXPECT_EQ(Stored(SaveSystem::SkinsKey), R"({"data":[]})") << "nothing loaded yet: the empty list";

    ASSERT_TRUE(save->AddNewObject(SaveType::Items, 4, 2, true));
    Store(SaveSystem::ItemsKey, "");
    // The key was emptied after the add, yet ID 4 is written: Save takes its content from the list
    // kept in memory, unlike the add and remove calls, which start from the stored text.
    EXPECT_TRUE(save->Save(SaveType::Items));
    EXPECT_EQ(Stored(SaveSystem::ItemsKey), R"({"data":[{"ID":4,"Stage":2,"Equiped":true}]})");
}

TEST_F(SaveSystemTest, ReadingWritesNothingAndMissingKeysAreEmptyLists) {
    UseCatalogue();
    EXPECT_TRUE(save->LoadItems().data.empty());
    EXPECT_TRUE(save->LoadSkins().data.empty());
    EXPECT_EQ(save->LoadEquippedSkinID(), 0);
    // An engaged optional with an empty list: the catalogue is there and nothing is equipped.
    // Without a catalogue the answer is nullopt instead.
    EXPECT_EQ(save->ReturnEquippedItems(), std::vector<Item>{});
    EXPECT_EQ(save->ReturnEquippedItems2(), std::vector<ObjSaveData>{});
    EXPECT_EQ(save->ReturnEquippedSkin(), nullptr);
    EXPECT_EQ(prefs->writes, 0);
    EXPECT_TRUE(prefs->AllEntries().empty());
}

TEST_F(SaveSystemTest, EquippedItemsWalkSavedOrderThenCatalogueOrder) {
    UseCatalogue();
    // Saved order is 9, 3, 42, 7, which differs from the catalogue's 3, 7, 7, 9, so the result
    // shows which order leads. ID 3 drops out because it is not equipped.
    Store(SaveSystem::ItemsKey, R"({"data":[{"ID":9,"Stage":4,"Equiped":true},{"ID":3,"Stage":0,"Equiped":false},)"
                                R"({"ID":42,"Stage":1,"Equiped":true},{"ID":7,"Stage":2,"Equiped":true}]})");
    const auto equipped = save->ReturnEquippedItems();
    ASSERT_TRUE(equipped);
    // The unknown ID 42 is skipped; ID 7 matches both catalogue entries.
    EXPECT_EQ(*equipped, (std::vector<Item>{{.ItemData = &boots}, {.ItemData = &vest}, {.ItemData = &vestCopy}}));
    // One saved record comes back per catalogue match, so the single stored ID 7 appears twice,
    // with the same stage and flag.
    EXPECT_EQ(save->ReturnEquippedItems2(), (std::vector<ObjSaveData>{{9, 4, true}, {7, 2, true}, {7, 2, true}}));
    EXPECT_EQ(prefs->writes, 0) << "the unknown entry stays stored";
}

TEST_F(SaveSystemTest, WithoutCataloguesTheEquippedQueriesGiveNone) {
    Store(SaveSystem::ItemsKey, ItemsExample);
    Store(SaveSystem::SkinsKey, SkinsExample);
    // nullopt lets a caller tell that no catalogue is set from an empty result, which would mean
    // that nothing is equipped.
    EXPECT_EQ(save->ReturnEquippedItems(), std::nullopt);
    EXPECT_EQ(save->ReturnEquippedItems2(), std::nullopt);
    EXPECT_EQ(save->ReturnEquippedSkin(), nullptr);
    EXPECT_EQ(save->LoadEquippedSkinID(), 0) << "the ID needs no catalogue";
}

TEST_F(SaveSystemTest, TheEquippedSkinIsTheFirstEquippedOneTheCatalogueKnows) {
    UseCatalogue();
    const struct {
        const char* stored;
        // The expected ID and the expected data can disagree. With 5 and 1 both equipped, the ID
        // query returns 5, the first equipped entry, while the data query moves on to 1 because
        // the catalogue has no 5.
        int id;
        const SkinData* data;
    } cases[] = {
        {R"({"data":[{"ID":1,"Equiped":false},{"ID":0,"Equiped":false}]})", 0, nullptr},
        {R"({"data":[{"ID":0,"Equiped":false},{"ID":1,"Equiped":true}]})", 1, &ranger},
        // Two equipped skins only come from an older writer; the unknown one is passed over for stats.
        {R"({"data":[{"ID":5,"Equiped":true},{"ID":1,"Equiped":true}]})", 5, &ranger},
        {R"({"data":[{"ID":5,"Equiped":true}]})", 5, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        Store(SaveSystem::SkinsKey, c.stored);
        EXPECT_EQ(save->LoadEquippedSkinID(), c.id);
        EXPECT_EQ(save->ReturnEquippedSkin(), c.data);
    }
}

TEST_F(SaveSystemTest, InstanceFindsTheScenesSaveSystemAndKeepsIt) {
    EXPECT_EQ(SaveSystem::Instance(*scene), save);
    auto& second = scene->CreateGameObject("Second").AddComponent<SaveSystem>();
    // A fresh search would only find active objects, so an inactive first one shows it was kept.
    save->GetGameObject().SetActive(false);
    EXPECT_EQ(SaveSystem::Instance(*scene), save) << "kept, not looked up again";
    scene->Destroy(save->GetGameObject());
    // One frame runs after the destroy. The lookup must then drop the kept object and find the
    // second one.
    engine.Step(1.0f / 60);
    EXPECT_EQ(SaveSystem::Instance(*scene), &second);

    Scene& next = engine.LoadEmptyScene(1);
    // The previous scene's save system must not be handed out for a scene that has none.
    EXPECT_EQ(SaveSystem::Instance(next), nullptr);
    auto& third = next.CreateGameObject("Save").AddComponent<SaveSystem>();
    // The null answer above was not kept either: a system added later is found on the next call.
    EXPECT_EQ(SaveSystem::Instance(next), &third);
}

// What a stored text that cannot be read does to each operation: an error to the caller, nothing
// written, the text kept for a build that can read it.
struct Operation {
    const char* name;
    SaveType list;
    // Returns whether the operation reported success. Those with no such result do their own
    // checks and return false, so the loop can expect false from each row.
    bool (*run)(SaveSystem&);
};

// The lambdas capture nothing, which lets them convert to plain function pointers. They therefore
// reach the save system only through their argument.
const Operation Operations[] = {
    {"LoadItems", SaveType::Items,
     [](SaveSystem& s) {
         EXPECT_THROW(s.LoadItems(), SaveDataError);
         return false;
     }},
    {"AddNewObject items", SaveType::Items, [](SaveSystem& s) { return s.AddNewObject(SaveType::Items, 1, 0, false); }},
    {"TryRemoveObject items", SaveType::Items,
     [](SaveSystem& s) { return s.TryRemoveObject(SaveType::Items, 3, 0, false); }},
    {"Save items", SaveType::Items, [](SaveSystem& s) { return s.Save(SaveType::Items); }},
    {"ReturnEquippedItems", SaveType::Items,
     [](SaveSystem& s) {
         // Even with catalogues set, an unreadable list gives an empty result here and neither
         // nullopt nor an exception. The test has to call UseCatalogue first, or these would be
         // nullopt.
         EXPECT_EQ(s.ReturnEquippedItems(), std::vector<Item>{});
         EXPECT_EQ(s.ReturnEquippedItems2(), std::vector<ObjSaveData>{});
         return false;
     }},
    {"LoadSkins", SaveType::Skins,
     [](SaveSystem& s) {
         EXPECT_THROW(s.LoadSkins(), SaveDataError);
         return false;
     }},
    {"AddNewObject skins", SaveType::Skins, [](SaveSystem& s) { return s.AddNewObject(SaveType::Skins, 0, 0, true); }},
    {"TryRemoveObject skins", SaveType::Skins,
     [](SaveSystem& s) { return s.TryRemoveObject(SaveType::Skins, 0, 0, true); }},
    {"Save skins", SaveType::Skins, [](SaveSystem& s) { return s.Save(SaveType::Skins); }},
    {"equipped skin", SaveType::Skins,
     [](SaveSystem& s) {
         // The same answers as for a save with no equipped skin, so these queries alone do not
         // tell a caller that the text is unreadable.
         EXPECT_EQ(s.LoadEquippedSkinID(), 0);
         EXPECT_EQ(s.ReturnEquippedSkin(), nullptr);
         return false;
     }},
};

TEST_F(SaveSystemTest, AnUnreadableListIsNeverWrittenOverAndLoggedOnce) {
    UseCatalogue();
    const char* const broken[] = {
        R"({"data":[{"ID":3,"Stage":0,"Equiped":false},{"ID":7,"Stage":2,"Equi)", // cut short by a crash
        R"({"data":[{"ID":"7","Stage":2,"Equiped":true}]})",
        "[]",
    };
    for (const char* text : broken) {
        SCOPED_TRACE(text);
        // Created anew for each text, so the counts below start at zero and do not include lines
        // from the previous one.
        ErrorLines log;
        Store(SaveSystem::ItemsKey, text);
        Store(SaveSystem::SkinsKey, text);
        // Repeating the rounds shows that the single log line holds across different operations as
        // well as repeated calls: five rows per list, three times over, must still give one line
        // for each key.
        for (int round = 0; round < 3; ++round) {
            for (const Operation& op : Operations) {
                SCOPED_TRACE(op.name);
                EXPECT_FALSE(op.run(*save));
            }
        }
        EXPECT_EQ(prefs->writes, 0);
        EXPECT_EQ(Stored(SaveSystem::ItemsKey), text);
        EXPECT_EQ(Stored(SaveSystem::SkinsKey), text);
        // The quotes are part of the search, so a line about 'skinsData' is not counted for the
        // items key.
        EXPECT_EQ(log.CountContaining("'data'"), 1);
        EXPECT_EQ(log.CountContaining("'skinsData'"), 1);
    }
}

TEST_F(SaveSystemTest, AnUnreadableListIsLoggedAgainOnlyWhenItsTextChanges) {
    ErrorLines log;
    Store(SaveSystem::ItemsKey, "{");
    Store(SaveSystem::SkinsKey, SkinsExample);
    EXPECT_FALSE(save->AddNewObject(SaveType::Items, 1, 0, false));
    // The same call on the same text is refused again but adds no line, so the count below stays
    // at 1.
    EXPECT_FALSE(save->AddNewObject(SaveType::Items, 1, 0, false));
    EXPECT_TRUE(save->AddNewObject(SaveType::Skins, 4, 0, false)) << "the other list is not held back";
    EXPECT_EQ(log.CountContaining("'data'"), 1);

    Store(SaveSystem::ItemsKey, "{}}");
    // A different broken text is a new event even though the list was unreadable before, and a
    // different operation may be the one to report it.
    EXPECT_FALSE(save->TryRemoveObject(SaveType::Items, 1, 0, false));
    EXPECT_EQ(log.CountContaining("'data'"), 2);

    // Repaired (by support, or a build that reads it) and broken again later: that is news once more.
    Store(SaveSystem::ItemsKey, std::nullopt);
    EXPECT_TRUE(save->AddNewObject(SaveType::Items, 1, 0, false));
    Store(SaveSystem::ItemsKey, "{}}");
    // This text was already logged above, but a successful read and write came in between, so it
    // is logged a third time. A check that compared only with the last broken text would stay
    // silent here.
    EXPECT_FALSE(save->AddNewObject(SaveType::Items, 2, 0, false));
    EXPECT_EQ(log.CountContaining("'data'"), 3);
    EXPECT_EQ(log.CountContaining("skinsData"), 0);
}

TEST_F(SaveSystemTest, TheLoadErrorNamesTheKeyAndTheReason) {
    Store(SaveSystem::SkinsKey, R"({"data":[{"ID":1,"Equiped":"yes"}]})");
    testing::ExpectLogErrors expect{R"(Saved list 'skinsData' cannot be read (member "Equiped" is not true or false))"};
    try {
        save->LoadSkins();
        // Reached only when LoadSkins returns normally. FAIL records the failure and leaves the
        // function without throwing, so the catch below does not see it.
        FAIL() << "expected a SaveDataError";
    } catch (const SaveDataError& error) {
        const std::string what = error.what();
        EXPECT_NE(what.find("'skinsData'"), std::string::npos) << what;
        EXPECT_NE(what.find("Equiped"), std::string::npos) << what;
    }
}

} // namespace
} // namespace holdout
