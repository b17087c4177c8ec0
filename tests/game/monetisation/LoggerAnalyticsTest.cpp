/*
 * Checks the text that the logging back-end writes for each kind of report. Every row makes one
 * call and compares the captured log with a full line, colour tags and separators included, so any
 * change in a format shows up here. The last row passes braces as values, which would break or
 * vanish if the text were used as a format string.
 */
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/monetisation/LoggerAnalytics.h"
#include "tests/support/LogCapture.h"

namespace holdout {
namespace {

TEST(LoggerAnalyticsTest, EachReportIsOneInfoLineInItsOwnFormat) {
    const struct {
        std::function<void(IAnalytics&)> report;
        // The message without its level; the "info: " prefix is added in the comparison.
        const char* line;
    } cases[] = {
        {[](IAnalytics& a) { a.CustomEvent("rewarded", "opened"); }, "<color=red>Custom_rewarded_opened</color>"},
        {[](IAnalytics& a) { a.LevelStart(3, "classic", 2); },
         "<color=red>LevelStart_3|GameMode:classic|LevelCount:2</color>"},
        {[](IAnalytics& a) { a.LevelFinish(3, "survive", 2, 95, "lose", 1); },
         "<color=red>LevelFinish_3|GameMode:survive|LevelCount:2|Time:95|Result:lose|Continue:1</color>"},
        {[](IAnalytics& a) { a.RateUs("new_player", 5); }, "<color=red>RateUs:Reasonnew_player: RateResult:5</color>"},
        {[](IAnalytics& a) { a.WaveStart(4, 2); }, "<color=red>LevelStart4: WaveStart:2</color>"},
        {[](IAnalytics& a) { a.WaveFinish(4, 2); }, "<color=red>LevelStart4: WaveFinish:2</color>"},
        {[](IAnalytics& a) { a.AdsAvailable("rewarded", "revive", "success"); },
         "<color=red>AdAvailable:AdType:rewarded: Placement:revive: Result:success</color>"},
        {[](IAnalytics& a) { a.AdsStarted("interstitial", "finish_wave", "start"); },
         "<color=red>AdStarted:AdType:interstitial: Placement:finish_wave: Result:start</color>"},
        {[](IAnalytics& a) { a.AdsWatch("rewarded", "double_earn", "clicked"); },
         "<color=red>AdWatch:AdType:rewarded: Placement:double_earn: Result:clicked</color>"},
        {[](IAnalytics& a) { a.BuySkin("hero", "ninja", "basic", "specific_currency"); },
         "<color=red>SkinType:hero||SkinName:ninja||SkinRarity:basic||UnlockType:specific_currency</color>"},
        {[](IAnalytics& a) { a.FailLevel(4, 61); }, "<color=red>FailLevel_4: 61 seconds</color>"},
        {[](IAnalytics& a) { a.Restart(4, 62); }, "<color=red>Restart_4: 62 seconds</color>"},
        // Braces the game passes are text, not formatting.
        {[](IAnalytics& a) { a.CustomEvent("{0}", "{}"); }, "<color=red>Custom_{0}_{}</color>"},
    };
    // One logger serves all rows, as each line must depend only on the arguments of its own call.
    LoggerAnalytics logger;
    for (const auto& c : cases) {
        // A new capture per row, so its lines hold just this report's output.
        testing::LogCapture log;
        c.report(logger);
        // Comparing the whole list checks the level and the count along with the text: a second
        // line, or the same line as a warning, fails.
        EXPECT_EQ(log.Lines(), std::vector<std::string>{std::string("info: ") + c.line});
    }
}

} // namespace
} // namespace holdout
