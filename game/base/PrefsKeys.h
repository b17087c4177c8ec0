#pragma once

#include <array>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

#include "framework/utils/HapticHandler.h"

namespace holdout {

class IPreferenceStore;

enum class PrefType { Int, String };

// One row of the key catalogue: the name as stored, what it holds, what a missing key reads as, and
// what it means. `defaultValue` is for integer keys; a missing string key reads as "".
struct PrefKeyInfo {
    std::string_view name;
    PrefType type = PrefType::Int;
    int defaultValue = 0;
    std::string_view meaning;

    // Whether the name carries a "{0}" to be filled with a number.
    constexpr bool IsNumbered() const { return name.find("{0}") != std::string_view::npos; }
};

// An integer key with a fixed name.
struct PrefKey : PrefKeyInfo {
    constexpr PrefKey(std::string_view keyName, int defaultInt, std::string_view what)
        : PrefKeyInfo{keyName, PrefType::Int, defaultInt, what} {
        if (keyName.find_first_of("{}") != std::string_view::npos) {
            throw std::logic_error("a fixed key has no braces; use NumberedPrefKey");
        }
    }
};

// A string key with a fixed name (the JSON saves).
struct StringPrefKey : PrefKeyInfo {
    constexpr StringPrefKey(std::string_view keyName, std::string_view what)
        : PrefKeyInfo{keyName, PrefType::String, 0, what} {
        if (keyName.find_first_of("{}") != std::string_view::npos) {
            throw std::logic_error("a fixed key has no braces");
        }
    }
};

// An integer key whose name holds exactly one "{0}", filled in by PrefsKeys::Format.
struct NumberedPrefKey : PrefKeyInfo {
    constexpr NumberedPrefKey(std::string_view keyName, int defaultInt, std::string_view what)
        : PrefKeyInfo{keyName, PrefType::Int, defaultInt, what} {
        const std::size_t at = keyName.find("{0}");
        if (at == std::string_view::npos || keyName.find_first_of("{}", at + 3) != std::string_view::npos ||
            keyName.substr(0, at).find_first_of("{}") != std::string_view::npos) {
            throw std::logic_error("a numbered key holds exactly one {0} and no other braces");
        }
    }
};

// Every preference key the game reads or writes, in one place. Code names keys only through these
// constants, so a key's spelling and its default cannot drift apart between the code that writes it
// and the code that reads it.
//
// The {0} of a numbered key is a stage number unless its meaning says otherwise: the stage scene's
// build index minus 2, so the first stage is 0.
//
// Nothing in the game ever deletes a key; a missing key reads as the default given here.
class PrefsKeys {
public:
    // Purse.
    static constexpr PrefKey PlayerMoney{"PlayerMoney", 0, "the purse; never below 0"};

    // Start-up, scene progression and settings.
    static constexpr PrefKey FirstStart{
        "firstStart", 0, "1 after the first launch; the first launch goes straight into the first stage"};
    static constexpr PrefKey GdprAccept{"gdpraccept", 0, "1 = privacy consent given"};
    static constexpr PrefKey CurrentScene{"CurrentScene", 1, "build index of the scene to load next"};
    static constexpr PrefKey TotalFinishedScenes{"TotalFinishedScenes", 1, "count of finished scenes"};
    static constexpr PrefKey LastLoadedRandom{"LastLoadedRandom", -1, "last randomly chosen scene"};
    // The framework reads this one too and cannot see the game layer, so the spelling lives there.
    static constexpr PrefKey Haptic{HapticHandler::HapticKey, 0, "1 = vibration off; any other value = on"};

    // Stages: unlocks, records and counters.
    static constexpr NumberedPrefKey StageUnlocked{"stage{0}Unlocked", 0,
                                                   "1 = stage {0} is unlocked; stage 0 is set to 1 at every start"};
    static constexpr PrefKey LastUnlockedStage{"lastUnlockedStage", 0, "highest unlocked stage number"};
    static constexpr PrefKey WasUnlockedNewStage{"wasUnlockedNewStage", 0,
                                                 "1 = a stage was newly unlocked and is to be shown"};
    static constexpr PrefKey LastPlayedStage{"lastPlayedStage", 0, "stage number last won"};
    static constexpr PrefKey ExtremeModeUnlocked{"extremeModeUnlocked", 0, "1 = extreme mode available"};
    static constexpr PrefKey ExtremeMode{"extremeMode", 0, "1 = stages are played in extreme mode"};
    static constexpr PrefKey RateUs{"RateUs", 0, "1 = the rating dialog was answered and is not offered again"};
    static constexpr NumberedPrefKey LevelAttempt{"level{0}_attempt", 0, "attempts of stage {0}"};
    static constexpr NumberedPrefKey LevelWaves{
        "level{0}_waves", 0, "number of waves of stage {0}; summed over earlier stages to number waves across stages"};
    static constexpr NumberedPrefKey StageBestWave{"stage{0}bestWave", 0, "best shown wave reached in stage {0}"};
    static constexpr NumberedPrefKey StageBestTime{"stage{0}bestTime", 0, "best survival time in seconds on stage {0}"};
    static constexpr NumberedPrefKey StageMaxWave{"stage{0}maxWave", 0, "number of waves of stage {0}"};
    static constexpr PrefKey FinishLastWave{"finishLastWave", 0,
                                            "1 at stage start = drop the snapshot and report the stage as left"};

    // The extreme run in progress.
    static constexpr PrefKey ExtremeLastLevelId{"extremeLastLevelID", 0, "stage number of the last extreme run"};
    static constexpr PrefKey ExtremeLastProgressWave{
        "extremeLastProgressWave", 0,
        "survival level of the running extreme run; non-zero in the main menu = a run was left"};
    static constexpr PrefKey ExtremeLastProgressWaveTime{"extremeLastProgressWaveTime", 0,
                                                         "seconds into the current survival level"};

    // Snapshot of a classic stage in progress.
    static constexpr PrefKey LastProgressLevelId{"lastProgressLevelID", 0,
                                                 "stage of the snapshot as build index - 1; 0 = no snapshot"};
    static constexpr PrefKey LastProgressWaveId{"lastProgressWaveID", 0, "wave of the snapshot"};
    static constexpr PrefKey LastProgressInternalWaveId{"lastProgressInternalWaveID", 0, "sub-wave of the snapshot"};
    static constexpr PrefKey LastProgressTotalWaves{"lastProgressTotalWaves", 0, "waves counted by the snapshot"};
    static constexpr PrefKey LastProgressSoftResources{"lastProgressSoftResources", 0,
                                                       "soft resources carried in the snapshot"};
    static constexpr PrefKey LastProgressHardResources{"lastProgressHardResources", 0,
                                                       "jetons carried in the snapshot"};
    static constexpr PrefKey LastProgressWaveTime{"lastProgressWaveTime", 0, "seconds into the snapshot's wave"};
    static constexpr StringPrefKey LastProgressSavedUnits{"lastProgressSavedUnits", "JSON: units of the snapshot"};
    static constexpr StringPrefKey LastProgressUpgrades{"lastProgressUpgrades",
                                                        "JSON: upgrades chosen in the snapshot"};
    static constexpr StringPrefKey LastProgressUpgradePanels{"lastProgressUpgradePanels",
                                                             "JSON: build pads of the snapshot"};

    // Inventory, skins and loot boxes.
    static constexpr StringPrefKey InventoryData{"data", "JSON: owned items"};
    static constexpr StringPrefKey SkinsData{"skinsData", "JSON: owned skins"};
    static constexpr NumberedPrefKey LootboxesOpen{"lootboxesOpen{0}", 0,
                                                   "paid openings of the loot box whose id is {0}"};
    static constexpr PrefKey FreeBoxDay{"Day", 0, "local day of the month when the last free loot box was taken"};
    static constexpr PrefKey FreeBoxHour{"Hour", 0, "local hour when the last free loot box was taken"};
    static constexpr PrefKey FreeBoxMinutes{"Minutes", 0, "local minute when the last free loot box was taken"};
    static constexpr PrefKey FreeBoxSeconds{"Seconds", 0, "local second when the last free loot box was taken"};

    static constexpr auto All = std::to_array<PrefKeyInfo>({
        PlayerMoney,
        FirstStart,
        GdprAccept,
        CurrentScene,
        TotalFinishedScenes,
        LastLoadedRandom,
        Haptic,
        StageUnlocked,
        LastUnlockedStage,
        WasUnlockedNewStage,
        LastPlayedStage,
        ExtremeModeUnlocked,
        ExtremeMode,
        RateUs,
        LevelAttempt,
        LevelWaves,
        StageBestWave,
        StageBestTime,
        StageMaxWave,
        FinishLastWave,
        ExtremeLastLevelId,
        ExtremeLastProgressWave,
        ExtremeLastProgressWaveTime,
        LastProgressLevelId,
        LastProgressWaveId,
        LastProgressInternalWaveId,
        LastProgressTotalWaves,
        LastProgressSoftResources,
        LastProgressHardResources,
        LastProgressWaveTime,
        LastProgressSavedUnits,
        LastProgressUpgrades,
        LastProgressUpgradePanels,
        InventoryData,
        SkinsData,
        LootboxesOpen,
        FreeBoxDay,
        FreeBoxHour,
        FreeBoxMinutes,
        FreeBoxSeconds,
    });

    // The stored name of a numbered key: its "{0}" replaced by `number` in decimal.
    static std::string Format(const NumberedPrefKey& key, int number);

    // Reads with the catalogue's default.
    static int GetInt(const IPreferenceStore& preferences, const PrefKey& key);
    static int GetInt(const IPreferenceStore& preferences, const NumberedPrefKey& key, int number);
    static std::string GetString(const IPreferenceStore& preferences, const StringPrefKey& key);

    // Writes of fixed keys. A numbered key is written under its Format-ted name, which keeps the number
    // and the value from trading places in a call.
    static void SetInt(IPreferenceStore& preferences, const PrefKey& key, int value);
    static void SetString(IPreferenceStore& preferences, const StringPrefKey& key, std::string_view value);

    // The catalogue row a stored name belongs to ("stage3Unlocked" belongs to StageUnlocked), or null
    // for a name the game never writes.
    static const PrefKeyInfo* Lookup(std::string_view storedName);
};

} // namespace holdout
