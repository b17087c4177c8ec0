/*
 * Writes each report as a single info line and keeps no state between calls. Lines with numbers
 * use {} placeholders, while those made only of text are joined by hand. Values are printed as
 * they arrive, without the renaming or extra parameters another back-end may add.
 */
#include "game/monetisation/LoggerAnalytics.h"

#include "engine/core/Log.h"

namespace holdout {

// The colour tags are part of the line: the editor console the team reads these in renders them.

void LoggerAnalytics::CustomEvent(const std::string& adType, const std::string& eventType) {
    // "rewarded" and "start" are logged as Custom_rewarded_start, inside the colour tag.
    Log::Info("<color=red>Custom_" + adType + "_" + eventType + "</color>");
}

void LoggerAnalytics::LevelStart(int index, const std::string& gameMode, int levelCount) {
    Log::Info("<color=red>LevelStart_{}|GameMode:{}|LevelCount:{}</color>", index, gameMode, levelCount);
}

void LoggerAnalytics::LevelFinish(int index, const std::string& gameMode, int levelCount, int time,
                                  const std::string& result, int continuee) {
    // Placeholders are filled by position, so the arguments must keep the order of the labels:
    // index, mode, count, time, result, continues.
    Log::Info("<color=red>LevelFinish_{}|GameMode:{}|LevelCount:{}|Time:{}|Result:{}|Continue:{}</color>", index,
              gameMode, levelCount, time, result, continuee);
}

void LoggerAnalytics::RateUs(const std::string& showReason, int rateResult) {
    Log::Info("<color=red>RateUs:Reason{}: RateResult:{}</color>", showReason, rateResult);
}

void LoggerAnalytics::WaveStart(int levelIndex, int wave) {
    // Begins with LevelStart as well, but without the underscore: level 3, wave 2 logs
    // "LevelStart3: WaveStart:2", while a real level start logs "LevelStart_3|". A log search can
    // tell them apart by that.
    Log::Info("<color=red>LevelStart{}: WaveStart:{}</color>", levelIndex, wave);
}

void LoggerAnalytics::WaveFinish(int levelIndex, int wave) {
    Log::Info("<color=red>LevelStart{}: WaveFinish:{}</color>", levelIndex, wave);
}

void LoggerAnalytics::AdsAvailable(const std::string& adType, const std::string& placement, const std::string& result) {
    // The three ad lines share one layout and differ only in their first word, so one search
    // pattern can follow an offer from available to watched.
    Log::Info("<color=red>AdAvailable:AdType:" + adType + ": Placement:" + placement + ": Result:" + result +
              "</color>");
}

void LoggerAnalytics::AdsStarted(const std::string& adType, const std::string& placement, const std::string& result) {
    Log::Info("<color=red>AdStarted:AdType:" + adType + ": Placement:" + placement + ": Result:" + result + "</color>");
}

void LoggerAnalytics::AdsWatch(const std::string& adType, const std::string& placement, const std::string& result) {
    Log::Info("<color=red>AdWatch:AdType:" + adType + ": Placement:" + placement + ": Result:" + result + "</color>");
}

void LoggerAnalytics::BuySkin(const std::string& skinType, const std::string& skinName, const std::string& skinRarity,
                              const std::string& unlockType) {
    Log::Info("<color=red>SkinType:" + skinType + "||SkinName:" + skinName + "||SkinRarity:" + skinRarity +
              "||UnlockType:" + unlockType + "</color>");
}

void LoggerAnalytics::FailLevel(int level, int totalSeconds) {
    // FailLevel(7, 95) logs "FailLevel_7: 95 seconds".
    Log::Info("<color=red>FailLevel_{}: {} seconds</color>", level, totalSeconds);
}

// Keeps its own label, whereas CorvelAnalytics reports a restart as a failed level.
void LoggerAnalytics::Restart(int level, int totalSeconds) {
    Log::Info("<color=red>Restart_{}: {} seconds</color>", level, totalSeconds);
}

} // namespace holdout
