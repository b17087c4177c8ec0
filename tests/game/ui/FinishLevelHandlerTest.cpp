/*
 * Covers what happens between a stage's finish signal and the player leaving the results. A finish
 * signal starts a delay, then the results open and the points are credited; leaving the screen
 * records unlocks and loads the next scene. The tests build small stage scenes over an in-memory
 * preference store and read the outcome from the saved keys, the labels and the active scene
 * index. Repeated signals and repeated presses are sent on purpose, since each must count once.
 */
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "engine/ui/UiSystem.h"
#include "game/base/PrefsKeys.h"
#include "game/base/signals/EconomySignals.h"
#include "game/meta/MoneySystem.h"
#include "game/ui/FinishLevelHandler.h"
#include "game/ui/FinishView.h"
#include "tests/game/ui/ScreenTestSupport.h"
#include "tests/support/LogCapture.h"

namespace holdout::screentest {
namespace {

using FinishSignal = FinishLevelHandler::FinishSignal;

// Points and earnings are separate sums: points are credited when the results open, earnings when
// a results button is pressed.
FinishSignal Won(int points = 0, int earned = 40) {
    return FinishSignal{.IsWin = true, .AmountOfPoints = points, .Data = {"", "3/5", "01:05", "12", earned}};
}

// Every key the bookkeeping may write, for builds of up to five stages.
std::vector<std::string> BookkeepingKeys() {
    std::vector<std::string> keys = {"lastUnlockedStage", "wasUnlockedNewStage", "extremeModeUnlocked",
                                     "lastPlayedStage"};
    for (int stage = 0; stage < 5; ++stage) {
        keys.push_back(PrefsKeys::Format(PrefsKeys::StageUnlocked, stage));
    }
    return keys;
}

// Runs each case through both exits, since the bookkeeping must not depend on which one the player
// takes. The expected map is complete: a bookkeeping key missing from it must be missing from the
// store too.
TEST(FinishLevelHandlerTest, LeavingTheResultsRecordsUnlocksOnlyAfterAWinAndAlwaysDropsTheSavedStage) {
    struct Case {
        const char* name;
        int stages; // stage scenes in the build, from build index 2
        int buildIndex;
        int lastUnlockedBefore;
        bool win;
        std::map<std::string, int> stored; // every bookkeeping key present afterwards
    };
    // A stage's number is its build index minus 2. Winning index 3 of three stages is stage 1, so
    // stage 2 is unlocked if nothing that high was unlocked before. With lastUnlockedStage already
    // 2, the same win writes only lastPlayedStage. Winning the last stage has no next stage to
    // unlock, and a loss writes nothing.
    const Case cases[] = {
        {"first win of the second stage when it is the last scene",
         2,
         3,
         0,
         true,
         {{"extremeModeUnlocked", 1}, {"lastPlayedStage", 1}}},
        {"first win of the second stage with a third after it",
         3,
         3,
         0,
         true,
         {{"lastUnlockedStage", 2},
          {"wasUnlockedNewStage", 1},
          {"stage2Unlocked", 1},
          {"extremeModeUnlocked", 1},
          {"lastPlayedStage", 1}}},
        {"first win of the first stage",
         2,
         2,
         0,
         true,
         {{"lastUnlockedStage", 1}, {"wasUnlockedNewStage", 1}, {"stage1Unlocked", 1}, {"lastPlayedStage", 0}}},
        {"a later win of the second stage", 3, 3, 2, true, {{"lastUnlockedStage", 2}, {"lastPlayedStage", 1}}},
        {"a win of the last of three stages", 3, 4, 0, true, {{"lastPlayedStage", 2}}},
        {"a lost second stage", 2, 3, 0, false, {}},
        {"a lost first stage", 3, 2, 0, false, {}},
    };
    const struct {
        const char* name;
        void (FinishLevelHandler::*leave)();
        bool toMenu;
    } ways[] = {{"CompletedLevel", &FinishLevelHandler::CompletedLevel, true},
                {"Restart", &FinishLevelHandler::Restart, false}};

    for (const Case& c : cases) {
        ScreensContent content(c.stages);
        for (const auto& way : ways) {
            SCOPED_TRACE(std::string(c.name) + " via " + way.name);
            MemoryPreferenceStore saves;
            // Zero is left unwritten, because the check below treats any stored key that the case
            // doesn't list as a failure.
            if (c.lastUnlockedBefore != 0) {
                saves.SetInt("lastUnlockedStage", c.lastUnlockedBefore);
            }
            ScreensStage stage(content, c.buildIndex, saves);
            const auto dropped = stage.Record<DeleteSavedGameplayData>();
            // No time passes after this, so the results delay is still running when the handler is
            // told to leave.
            stage.Fire(FinishSignal{.IsWin = c.win});
            auto& handler = stage.Get<FinishLevelHandler>("EndScreens");
            // The parentheses around the member pointer expression are required, since a call
            // binds tighter than the pointer access.
            stage.launch.InFrame([&] { (handler.*way.leave)(); });

            EXPECT_EQ(dropped->size(), 1u);
            for (const std::string& key : BookkeepingKeys()) {
                const auto expected = c.stored.find(key);
                if (expected == c.stored.end()) {
                    EXPECT_FALSE(saves.HasKey(key)) << key << " = " << saves.GetInt(key);
                } else {
                    // The fallback of -100 keeps a missing key from passing as an expected 0,
                    // which is what lastPlayedStage holds after a win of the first stage.
                    EXPECT_EQ(saves.GetInt(key, -100), expected->second) << key;
                }
            }
            EXPECT_EQ(stage.launch.ActiveIndex(), way.toMenu ? FinishLevelHandler::MainMenuBuildIndex : c.buildIndex);
        }
    }
}

TEST(FinishLevelHandlerTest, OnlyTheFirstFinishOfASceneOpensTheResultsAfterTheDelay) {
    ScreensContent content(2);
    MemoryPreferenceStore saves;
    ScreensStage stage(content, 2, saves);
    testing::LogCapture log;

    stage.Fire(Won(7));
    // Differs from the first signal in every figure checked below, so any value taken from it
    // would show up.
    stage.Fire(FinishSignal{.IsWin = false, .AmountOfPoints = 100, .Data = {"", "9/9", "99:99", "99", 999}});
    EXPECT_EQ(log.Count(spdlog::level::warn, "Ignore second time call"), 1);
    EXPECT_TRUE(stage.Get<FinishLevelHandler>("EndScreens").WasCalled());

    auto& purse = stage.Get<MoneySystem>("System");
    // Stops at 1.9 seconds and then goes on to 2.1, which pins the delay between the two.
    stage.Seconds(1.9f);
    EXPECT_FALSE(stage.launch.Object("EndScreens/Finish").ActiveSelf()) << "still waiting out the delay";
    // The points wait for the screen; the finish signal alone pays nothing.
    EXPECT_EQ(purse.PlayerMoney(), 0);

    stage.Seconds(0.2f);
    ASSERT_TRUE(stage.Get<FinishView>("EndScreens").IsShown());
    EXPECT_TRUE(stage.launch.Object("EndScreens/Finish").ActiveInHierarchy());
    EXPECT_EQ(purse.PlayerMoney(), 7) << "the first signal's points, once";
    EXPECT_EQ(stage.Label("EndScreens/Finish/StageName"), "Stage 0");
    EXPECT_EQ(stage.Label("EndScreens/Finish/Wave"), "波  3/5");
    EXPECT_EQ(stage.Label("EndScreens/Finish/Time"), "时间01:05");
    EXPECT_EQ(stage.Label("EndScreens/Finish/Kills"), "杀敌12");
    EXPECT_EQ(stage.Label("EndScreens/Finish/Earned"), "40");
    EXPECT_EQ(stage.Get<Image>("EndScreens/Finish/StageImage").Picture(), "picture0");
}

// The purse ends at 45 in both cases: 5 points when the screen opens plus 40 earned on the first
// press. A second payment would make it 85. The first press also settles the destination, so a
// Restart followed by Next still reloads index 2.
TEST(FinishLevelHandlerTest, TheResultsButtonsCreditTheEarningsOnceAndLeaveTheStage) {
    const struct {
        const char* button;
        int nextIndex;
        int lastUnlocked;
    } cases[] = {{"EndScreens/Finish/NextButton", 3, 1}, {"EndScreens/Finish/RestartButton", 2, 1}};
    ScreensContent content(2);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        MemoryPreferenceStore saves;
        ScreensStage stage(content, 2, saves);
        stage.Ads(0.0f);
        stage.Fire(Won(5, 40));
        stage.Seconds(2.1f);
        ASSERT_TRUE(stage.Usable(c.button));
        // Both buttons in the frame the scene is left: only the first one pays.
        stage.launch.InFrame([&] {
            auto* ui = stage.launch.engine.GetSystem<UiSystem>();
            ui->PressButton(c.button);
            ui->PressButton("EndScreens/Finish/NextButton");
            ui->PressButton("EndScreens/Finish/RestartButton");
        });
        EXPECT_EQ(saves.GetInt("PlayerMoney"), 45);
        EXPECT_EQ(saves.GetInt("lastUnlockedStage"), c.lastUnlocked) << "the win was recorded";
        EXPECT_EQ(stage.launch.ActiveIndex(), c.nextIndex);
    }
}

} // namespace
} // namespace holdout::screentest
