/*
 * Checks what a wave-based stage reads from and leaves in the saves, and what its finish summary
 * contains. The tests share a short script of one-zombie sub-waves; those that need earlier
 * progress fill a MemoryPreferenceStore first and hand it to the WavesStage, then read the same
 * store afterwards. The last tests take parts of the stage or the sub-waves away and check that
 * the script still reaches the boss's wave.
 */
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/utils/OtherUtils.h"
#include "tests/game/flow/WavesTestStage.h"

namespace holdout::wavestest {
namespace {

std::string Sub(const std::string& type, bool wait) {
    return R"({"type": ")" + type +
           R"(", "count": 1, "delay": 0.5, "nextSubwaveDelay": 0, "waitBeforeAllZombiesDie": )" +
           (wait ? "true" : "false") + "}";
}

// Takes sub-waves already joined by commas, so an empty string gives a wave with no sub-waves. The
// long cooldown keeps interstitials from holding up a wave or adding reports.
StageSetup Classic(const std::string& subWaves) {
    StageSetup setup;
    setup.assets = R"([{"type": "Wave", "id": "wave.test", "fields": {"subWave": [)" + subWaves + "]}}]";
    setup.catalogue =
        R"([{"SpawnersHandler": "spawners", "WaveBasedLevel": true, "Wave": "wave.test", "TargetPos": "target"}])";
    setup.director = R"({"_interCooldown": 100000})";
    return setup;
}

// Two closing sub-waves and an open one give three waves, the last being the boss's. Fast is in
// the middle, so the first zombie's type tells which sub-wave ran first.
const std::string ThreeWaves =
    Sub("SlowZombie", true) + ", " + Sub("FastZombie", true) + ", " + Sub("SlowZombie", false);

// Matches only at the start of a line and keeps the order of the recorded lines.
std::vector<std::string> Starting(const std::vector<std::string>& lines, const std::string& prefix) {
    std::vector<std::string> out;
    std::copy_if(lines.begin(), lines.end(), std::back_inserter(out),
                 [&](const std::string& line) { return line.rfind(prefix, 0) == 0; });
    return out;
}

struct InitialWaveCase {
    int viewWaveID;
    int internalWaveID;
    std::string firstCaption;
    std::vector<int> firstSave;
    EnemyType firstSpawn;
};

// The shown wave counts from 1 and the sub-wave index from 0, and the two are taken separately. A
// shown wave of 0 plays as 1, and an index of -4 as 0: the case 3/-4 is captioned 3/3 but starts
// with the first sub-wave's slow zombie.
TEST(WavesHandlerRecords, TheInitialWaveSetsWhereTheScriptStarts) {
    const InitialWaveCase cases[] = {
        {0, 0, "1/3 shown", {1, 1, 0, 3, 7, 4}, EnemyType::SlowZombie},
        {1, 0, "1/3 shown", {1, 1, 0, 3, 7, 4}, EnemyType::SlowZombie},
        {2, 1, "2/3 shown", {1, 2, 1, 3, 7, 4}, EnemyType::FastZombie},
        {3, -4, "3/3 shown", {1, 3, 0, 3, 7, 4}, EnemyType::SlowZombie},
    };
    for (const InitialWaveCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.viewWaveID) + "/" + std::to_string(c.internalWaveID));
        WavesStage stage(Classic(ThreeWaves));
        stage.Begin(c.viewWaveID, c.internalWaveID);
        ASSERT_TRUE(stage.RunUntil([&] { return stage.Spawned() == 1; }, 5.0f));
        // The first caption is the hidden one sent before Begin, so index 1 is the one for the
        // starting wave.
        ASSERT_EQ(stage.captions.size(), 2u);
        EXPECT_EQ(stage.captions[1], c.firstCaption);
        ASSERT_FALSE(stage.Save()->calls.empty());
        EXPECT_EQ(stage.Save()->calls.front(), c.firstSave);
        EXPECT_EQ(stage.Made(c.firstSpawn), 1);
        EXPECT_TRUE(Starting(stage.signals, "DeleteSaved").empty());
    }
}

// The leave is reported for wave 2, the wave passed to Begin. The checks come straight after Begin
// with no further frame, so no wave start is in the reports yet.
TEST(WavesHandlerRecords, AFinishedLastWaveFlagDiscardsTheSnapshotAndReportsALeave) {
    MemoryPreferenceStore saves;
    saves.SetInt("finishLastWave", 1);
    WavesStage stage(Classic(ThreeWaves), &saves);
    stage.Begin(2, 1);
    EXPECT_EQ(Starting(stage.signals, "DeleteSaved").size(), 1u);
    EXPECT_EQ(Starting(stage.signals, "TriggerLoseAnalytics"), std::vector<std::string>{"TriggerLoseAnalytics leave"});
    EXPECT_EQ(stage.reports, std::vector<std::string>{"finish 2 classic 1 leave 0"});
    // The default of -1 tells a flag reset to 0 from a key that was removed.
    EXPECT_EQ(saves.GetInt("finishLastWave", -1), 0);
}

struct BestWaveCase {
    int stored;
    int expected;
};

// The run always ends in wave 2: nothing stored or a stored 2 gives 2, while a stored 5 stays. The
// best wave is written at the finish, the total of 3 only when the director is disabled.
TEST(WavesHandlerRecords, TheBestWaveIsKeptOnlyWhenHigherAndTheWaveCountWhenDisabled) {
    const BestWaveCase cases[] = {{0, 2}, {2, 2}, {5, 5}};
    for (const BestWaveCase& c : cases) {
        SCOPED_TRACE(c.stored);
        MemoryPreferenceStore saves;
        // For 0 the key is left out altogether, to cover a player with no record.
        if (c.stored != 0) {
            saves.SetInt("stage0bestWave", c.stored);
        }
        WavesStage stage(Classic(ThreeWaves), &saves);
        stage.Begin();
        ASSERT_TRUE(stage.RunUntil([&] { return stage.Director().ViewWaveID() == 2; }, 20.0f, true));
        stage.Finish();
        EXPECT_EQ(saves.GetInt("stage0bestWave"), c.expected);
        EXPECT_FALSE(saves.HasKey("stage0maxWave"));

        const int spawned = stage.Spawned();
        stage.Seconds(3.0f);
        EXPECT_EQ(stage.Spawned(), spawned) << "the finish stops the script";

        stage.Director().SetEnabled(false);
        EXPECT_EQ(saves.GetInt("stage0maxWave"), 3);
        EXPECT_EQ(saves.GetInt("stage0bestWave"), c.expected);
    }
}

// Killing stops once wave 2 is reached, so only the first wave's zombie counts as a kill. The 4
// earned are the jetons in the test backpack.
TEST(WavesHandlerRecords, TheFinishSummaryCarriesWavesTimeKillsAndJetons) {
    WavesStage stage(Classic(ThreeWaves));
    stage.Begin();
    ASSERT_TRUE(stage.RunUntil([&] { return stage.Director().ViewWaveID() == 2; }, 20.0f, true));
    stage.Seconds(1.0f);
    const FinishData data = stage.Director().ReturnFinishData();
    EXPECT_EQ(data.name, "");
    EXPECT_EQ(data.waves, "2/3");
    EXPECT_GT(stage.Director().OverallTimeFromLevelStarted(), 0);
    // Compared with the director's own clock, so the test does not depend on how many frames wave
    // 1 took.
    EXPECT_EQ(data.time, OtherUtils::ConvertSecondsInMinutes(stage.Director().OverallTimeFromLevelStarted()));
    EXPECT_EQ(data.kills, std::to_string(stage.Controller().EnemiesKilled()));
    EXPECT_EQ(stage.Controller().EnemiesKilled(), 1);
    EXPECT_EQ(data.earned, 4);
}

// The three reports are the start and finish of wave 1 and the start of wave 2, the boss's.
// Without a backpack the earnings are 0, and BossDefeated still calls the helicopter.
TEST(WavesHandlerRecords, AStageWithoutBossSaveOrBackpackStillPlaysThrough) {
    StageSetup setup = Classic(Sub("SlowZombie", true) + ", " + Sub("SlowZombie", false));
    setup.withBoss = false;
    setup.withSave = false;
    setup.withBackpack = false;
    WavesStage stage(setup);
    stage.Begin();
    ASSERT_TRUE(stage.RunUntil([&] { return stage.reports.size() == 3; }, 20.0f, true));
    EXPECT_EQ(stage.reports.back(), "start 2 classic 1") << "the boss wave starts with nobody to wake";
    EXPECT_EQ(stage.Director().ReturnFinishData().earned, 0);
    stage.Fire(BossDefeated{});
    EXPECT_EQ(Starting(stage.signals, "CallHeli").size(), 1u);
}

// The boss takes wave 1 of a total of 0, hence the caption 1/0. Its start is reported just once,
// because no sub-wave opened that wave before it.
TEST(WavesHandlerRecords, AWaveWithoutSubWavesGoesStraightToTheBoss) {
    WavesStage stage(Classic(""));
    EXPECT_EQ(stage.Director().TotalWavesCount(), 0);
    EXPECT_EQ(stage.captions, std::vector<std::string>{"0/0 hidden"});
    stage.Begin();
    ASSERT_TRUE(stage.RunUntil([&] { return stage.Boss()->activations == 1; }, 2.0f));
    EXPECT_EQ(stage.captions.back(), "1/0 shown");
    EXPECT_EQ(stage.Spawned(), 0);
    EXPECT_EQ(stage.reports, std::vector<std::string>{"start 1 classic 1"});
}

} // namespace
} // namespace holdout::wavestest
