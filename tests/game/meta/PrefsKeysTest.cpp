/*
 * Checks the key catalogue in both directions: Format turns a numbered pattern into a stored name,
 * and Lookup takes a stored name back to its row. Reads through the catalogue must fall back to a
 * row's default when the store holds nothing usable, and writes must land under the catalogue's
 * names. Tests that need a store make their own in memory, so no test depends on another. Many
 * names are spelled out as literals, so a renamed key fails here instead of losing touch with
 * existing saves.
 */
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "engine/prefs/MemoryPreferenceStore.h"
#include "game/base/PrefsKeys.h"

namespace holdout {
namespace {

TEST(PrefsKeysTest, FormatPutsTheNumberInPlaceOfTheBraces) {
    // The expected names are written out and not built, so a mistake in a pattern cannot appear on
    // both sides and cancel out. A negative number keeps its sign: -1 gives stage-1Unlocked.
    const struct {
        const NumberedPrefKey& key;
        int number;
        std::string_view stored;
    } cases[] = {
        {PrefsKeys::StageUnlocked, 0, "stage0Unlocked"},
        {PrefsKeys::StageUnlocked, 12, "stage12Unlocked"},
        {PrefsKeys::StageUnlocked, -1, "stage-1Unlocked"},
        {PrefsKeys::LevelAttempt, 3, "level3_attempt"},
        {PrefsKeys::LevelWaves, 0, "level0_waves"},
        {PrefsKeys::StageBestWave, 4, "stage4bestWave"},
        {PrefsKeys::StageBestTime, 5, "stage5bestTime"},
        {PrefsKeys::StageMaxWave, 6, "stage6maxWave"},
        // A box id, not a stage number: the key's text has its placeholder at the very end.
        {PrefsKeys::LootboxesOpen, 70, "lootboxesOpen70"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PrefsKeys::Format(c.key, c.number), c.stored);
    }
}

TEST(PrefsKeysTest, EveryStoredNameLeadsBackToItsRow) {
    for (const PrefKeyInfo& key : PrefsKeys::All) {
        SCOPED_TRACE(std::string(key.name));
        if (!key.IsNumbered()) {
            // Comparing addresses demands this very row of All, not a copy or another row with
            // equal contents.
            EXPECT_EQ(PrefsKeys::Lookup(key.name), &key);
            continue;
        }
        // Zero, a single digit, several digits and a sign are the forms of number that Lookup has
        // to recognise inside a name.
        for (const int number : {0, 7, 123, -4}) {
            // The row is wrapped again because Format takes a NumberedPrefKey and not a
            // PrefKeyInfo.
            const NumberedPrefKey numbered(key.name, key.defaultValue, key.meaning);
            EXPECT_EQ(PrefsKeys::Lookup(PrefsKeys::Format(numbered, number)), &key) << number;
        }
        EXPECT_EQ(PrefsKeys::Lookup(key.name), nullptr) << "the unformatted pattern is not a stored name";
    }
}

TEST(PrefsKeysTest, LookupRejectsNamesTheGameNeverWrites) {
    // Near misses of real names. Case and spaces must match exactly, a numbered key needs digits
    // (stage-Unlocked has only the sign), and nothing may follow that the pattern lacks.
    // stage03Unlocked is refused because Format writes 3 without a leading zero; accepting it
    // would give one stage two names.
    for (const std::string_view name : {"", "day", "playermoney", "PlayerMoney ", "stageUnlocked", "stage03Unlocked",
                                        "stage1xUnlocked", "stage-Unlocked", "level1_attempts", "lootboxesOpen"}) {
        EXPECT_EQ(PrefsKeys::Lookup(name), nullptr) << '"' << name << '"';
    }
}

TEST(PrefsKeysTest, MissingKeysReadAsTheirCatalogueDefaults) {
    const MemoryPreferenceStore empty;
    // Several defaults are 1 or -1, so a read that ignored the catalogue and fell back to 0 would
    // fail on those rows.
    const struct {
        const PrefKey& key;
        int expected;
    } cases[] = {
        {PrefsKeys::PlayerMoney, 0},  {PrefsKeys::FirstStart, 0},          {PrefsKeys::GdprAccept, 0},
        {PrefsKeys::CurrentScene, 1}, {PrefsKeys::TotalFinishedScenes, 1}, {PrefsKeys::LastLoadedRandom, -1},
        {PrefsKeys::Haptic, 0},       {PrefsKeys::ExtremeMode, 0},         {PrefsKeys::FreeBoxDay, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PrefsKeys::GetInt(empty, c.key), c.expected) << c.key.name;
    }
    // The numbered overload takes the number as a separate argument. Stage 3 has no entry in the
    // store, so the default 0 comes back.
    EXPECT_EQ(PrefsKeys::GetInt(empty, PrefsKeys::StageUnlocked, 3), 0);
    EXPECT_EQ(PrefsKeys::GetString(empty, PrefsKeys::InventoryData), "");
    EXPECT_TRUE(empty.AllEntries().empty()) << "reading never creates a key";
}

TEST(PrefsKeysTest, ReadsAndWritesGoToTheCatalogueNames) {
    MemoryPreferenceStore saves;
    PrefsKeys::SetInt(saves, PrefsKeys::CurrentScene, 4);
    PrefsKeys::SetString(saves, PrefsKeys::SkinsData, R"({"skins":[]})");
    // Written under the formatted name but read below through the numbered overload, which shows
    // that both arrive at stage2Unlocked. Stage 1 is not written and must still read 0, so values
    // do not leak between numbers.
    saves.SetInt(PrefsKeys::Format(PrefsKeys::StageUnlocked, 2), 1);
    EXPECT_EQ(saves.GetInt("CurrentScene"), 4);
    EXPECT_EQ(saves.GetString("skinsData"), R"({"skins":[]})");
    EXPECT_EQ(PrefsKeys::GetInt(saves, PrefsKeys::StageUnlocked, 2), 1);
    EXPECT_EQ(PrefsKeys::GetInt(saves, PrefsKeys::StageUnlocked, 1), 0);

    // A key holding the other type reads as missing, so the catalogue default still applies.
    saves.SetString("TotalFinishedScenes", "7");
    // The text "7" is not converted to a number; the result is the default 1.
    EXPECT_EQ(PrefsKeys::GetInt(saves, PrefsKeys::TotalFinishedScenes), 1);
}

TEST(PrefsKeysTest, TheCatalogueHoldsEachKeyTheGameUses) {
    // Spot checks against the stored spellings, which saves from earlier builds depend on.
    for (const std::string_view name : {"PlayerMoney",
                                        "firstStart",
                                        "gdpraccept",
                                        "CurrentScene",
                                        "TotalFinishedScenes",
                                        "LastLoadedRandom",
                                        "Haptic",
                                        "lastUnlockedStage",
                                        "wasUnlockedNewStage",
                                        "lastPlayedStage",
                                        "extremeModeUnlocked",
                                        "extremeMode",
                                        "RateUs",
                                        "finishLastWave",
                                        "extremeLastLevelID",
                                        "extremeLastProgressWave",
                                        "extremeLastProgressWaveTime",
                                        "lastProgressLevelID",
                                        "lastProgressWaveID",
                                        "lastProgressInternalWaveID",
                                        "lastProgressTotalWaves",
                                        "lastProgressSoftResources",
                                        "lastProgressHardResources",
                                        "lastProgressWaveTime",
                                        "lastProgressSavedUnits",
                                        "lastProgressUpgrades",
                                        "lastProgressUpgradePanels",
                                        "data",
                                        "skinsData",
                                        "Day",
                                        "Hour",
                                        "Minutes",
                                        "Seconds",
                                        "stage0Unlocked",
                                        "level0_attempt",
                                        "level0_waves",
                                        "stage0bestWave",
                                        "stage0bestTime",
                                        "stage0maxWave",
                                        "lootboxesOpen0"}) {
        EXPECT_NE(PrefsKeys::Lookup(name), nullptr) << name;
    }
    // The loop above proves only that a row exists. This key is stored as text, so its row must
    // also say String.
    const PrefKeyInfo* units = PrefsKeys::Lookup("lastProgressSavedUnits");
    ASSERT_NE(units, nullptr);
    EXPECT_EQ(units->type, PrefType::String);
}

} // namespace
} // namespace holdout
