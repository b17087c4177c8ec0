#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "game/meta/ObjContainer.h"
#include "game/meta/SaveDataError.h"
#include "game/meta/SkinsContainer.h"

namespace holdout {
namespace {

// The texts a player's store holds today; a change in the writer that alters a byte of them would make
// old and new builds disagree about the same save.
constexpr std::string_view ItemsExample =
    R"({"data":[{"ID":3,"Stage":0,"Equiped":false},{"ID":7,"Stage":2,"Equiped":true}]})";
constexpr std::string_view SkinsExample = R"({"data":[{"ID":0,"Equiped":true}]})";

TEST(SaveContainerJsonTest, WritesTheStoredFormByteForByte) {
    const ObjContainer items{.data = {{.ID = 3, .Stage = 0, .Equiped = false}, {.ID = 7, .Stage = 2, .Equiped = true}}};
    EXPECT_EQ(items.ToJson(), ItemsExample);
    const SkinsContainer skins{.data = {{.ID = 0, .Equiped = true}}};
    EXPECT_EQ(skins.ToJson(), SkinsExample);

    EXPECT_EQ(ObjContainer{}.ToJson(), R"({"data":[]})");
    EXPECT_EQ(SkinsContainer{}.ToJson(), R"({"data":[]})");
    const ObjContainer extremes{.data = {{.ID = -2147483647 - 1, .Stage = 2147483647, .Equiped = true}}};
    EXPECT_EQ(extremes.ToJson(), R"({"data":[{"ID":-2147483648,"Stage":2147483647,"Equiped":true}]})");
}

TEST(SaveContainerJsonTest, ReadsTheStoredFormBackToTheSameLists) {
    const ObjContainer items = ObjContainer::FromJson(ItemsExample);
    ASSERT_EQ(items.data.size(), 2u);
    EXPECT_EQ(items.data[1], (ObjSaveData{.ID = 7, .Stage = 2, .Equiped = true}));
    EXPECT_EQ(items.ToJson(), ItemsExample);

    const SkinsContainer skins = SkinsContainer::FromJson(SkinsExample);
    EXPECT_EQ(skins.data, (std::vector<SkinSaveData>{{.ID = 0, .Equiped = true}}));
    EXPECT_EQ(skins.ToJson(), SkinsExample);
}

// What a plain record serialiser would accept: these read, and are rewritten in the compact form.
TEST(SaveContainerJsonTest, AcceptsWhatAPlainRecordReaderWould) {
    struct Case {
        const char* text;
        std::vector<ObjSaveData> expected;
    };
    const Case cases[] = {
        {"", {}},
        {"{}", {}},
        {R"({"data":[]})", {}},
        {" {\n \"data\" : [ {\"Equiped\":true, \"ID\":5, \"Stage\":1} ] }\n", {{.ID = 5, .Stage = 1, .Equiped = true}}},
        {R"({"data":[{}]})", {{.ID = 0, .Stage = 0, .Equiped = false}}},
        {R"({"data":[{"ID":4,"Colour":"red"}],"version":2})", {{.ID = 4, .Stage = 0, .Equiped = false}}},
        {R"({"data":[{"ID":1},{"ID":1,"Stage":3}]})", {{.ID = 1}, {.ID = 1, .Stage = 3}}},
        {R"({"data":[{"ID":-1,"Stage":-5}]})", {{.ID = -1, .Stage = -5}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ObjContainer::FromJson(c.text).data, c.expected);
    }
}

TEST(SaveContainerJsonTest, RefusesTextsThatAreNotTheList) {
    const char* const broken[] = {
        " ",                                                  // whitespace is not an empty key
        "{",                                                  // cut short
        R"({"data":[{"ID":3,"Stage":0,"Equiped":false}]} x)", // trailing text
        "[]",                                                 // not an object
        "null",
        R"({"data":{}})", // data not a list
        R"({"data":null})",
        R"({"data":[3]})",                 // entry not an object
        R"({"data":[{"ID":"3"}]})",        // quoted number
        R"({"data":[{"ID":3.5}]})",        // not an integer
        R"({"data":[{"ID":3.0}]})",        // written as a float: not what this game writes
        R"({"data":[{"ID":2147483648}]})", // past the int range
        R"({"data":[{"ID":-2147483649}]})",
        R"({"data":[{"Equiped":1}]})", // a number where a flag belongs
        R"({"data":[{"Equiped":"true"}]})",
        "{\"data\":[{\"ID\":1}]}\xff",       // a stray byte
        R"({"data":[{"ID":1} /* note */]})", // comments are not JSON
    };
    for (const char* text : broken) {
        SCOPED_TRACE(text);
        EXPECT_THROW(ObjContainer::FromJson(text), SaveDataError);
        EXPECT_THROW(SkinsContainer::FromJson(text), SaveDataError);
    }
    // A skin has no stage, so a wrong one is only an unknown member there.
    EXPECT_THROW(ObjContainer::FromJson(R"({"data":[{"Stage":true}]})"), SaveDataError);
    EXPECT_EQ(SkinsContainer::FromJson(R"({"data":[{"ID":2,"Stage":true}]})").data,
              (std::vector<SkinSaveData>{{.ID = 2, .Equiped = false}}));
}

TEST(SaveContainerJsonTest, AddingAnOwnedItemChangesNothingWhateverItsStage) {
    ObjContainer items{.data = {{.ID = 3, .Stage = 2, .Equiped = false}}};
    EXPECT_FALSE(items.Add(3, 0, true));
    EXPECT_FALSE(items.Add(3, 2, false));
    EXPECT_TRUE(items.Add(4, 1, true));
    EXPECT_EQ(items.data, (std::vector<ObjSaveData>{{.ID = 3, .Stage = 2}, {.ID = 4, .Stage = 1, .Equiped = true}}));
}

TEST(SaveContainerJsonTest, RemovingTakesOnlyTheFirstEntryEqualInEveryValue) {
    // Duplicates cannot come from Add, but a store written by an older build may hold them.
    ObjContainer items{.data = {{.ID = 1, .Stage = 0}, {.ID = 2, .Stage = 1}, {.ID = 1, .Stage = 0}}};
    struct Case {
        int id, stage;
        bool equipped, removed;
    };
    const Case cases[] = {{2, 0, false, false}, {2, 1, true, false}, {9, 0, false, false}, {1, 0, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.id << "/" << c.stage << "/" << c.equipped);
        EXPECT_EQ(items.RemoveFirst(c.id, c.stage, c.equipped), c.removed);
    }
    EXPECT_EQ(items.data, (std::vector<ObjSaveData>{{.ID = 2, .Stage = 1}, {.ID = 1, .Stage = 0}}));
}

TEST(SaveContainerJsonTest, AnEquippedSkinUnequipsEveryOtherAndAnUnequippedOneNone) {
    SkinsContainer skins{.data = {{.ID = 0, .Equiped = true}, {.ID = 1, .Equiped = true}}};
    EXPECT_TRUE(skins.Add(2, false));
    EXPECT_EQ(skins.ToJson(), R"({"data":[{"ID":0,"Equiped":true},{"ID":1,"Equiped":true},{"ID":2,"Equiped":false}]})");
    EXPECT_EQ(skins.EquippedID(), 0);

    EXPECT_TRUE(skins.Add(3, true));
    EXPECT_EQ(skins.ToJson(), R"({"data":[{"ID":0,"Equiped":false},{"ID":1,"Equiped":false},{"ID":2,"Equiped":false},)"
                              R"({"ID":3,"Equiped":true}]})");
    EXPECT_EQ(skins.EquippedID(), 3);

    // An owned skin is not touched, and neither are the others: equipping goes through remove and add.
    EXPECT_FALSE(skins.Add(1, true));
    EXPECT_EQ(skins.EquippedID(), 3);
    EXPECT_FALSE(skins.RemoveFirst(3, false));
    EXPECT_TRUE(skins.RemoveFirst(3, true));
    EXPECT_EQ(skins.EquippedID(), 0) << "no skin equipped reads as the default skin";
}

} // namespace
} // namespace holdout
