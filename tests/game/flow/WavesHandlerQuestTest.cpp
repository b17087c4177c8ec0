/*
 * Runs timed quest stages, where phases follow each other by the clock instead of by kills. Phase
 * writes a phase's asset and Entry the catalogue entry that points to it by id, so a stage has one
 * of each for every phase. Each entry opens the gate when its phase ends, and the tests read the
 * gate's counter to know how far the stage has come.
 */
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "tests/game/flow/WavesTestStage.h"

namespace holdout::wavestest {
namespace {

// `units` must be a complete JSON array, as it is pasted in unquoted. Doubled braces are fmt's way
// to print one brace, so the run at the end prints the spawn delay and then closes the fields and
// the asset.
std::string Phase(const std::string& id, const std::string& units, int seconds, int stepEvery, float spawnDelay) {
    return fmt::format(
        R"({{"type": "QuestStageInfo", "id": "{}", "fields": {{"enemyInfo": {}, "stageTimeInSeconds": {}, )"
        R"("delayBetweenIncreaseDifficulty": {}, "spawnDelay": {}}}}})",
        id, units, seconds, stepEvery, spawnDelay);
}

// `phaseId` must equal the id given to Phase, and "gate" is the id of the object that holds the
// TestGate.
std::string Entry(const std::string& phaseId) {
    return fmt::format(R"({{"SpawnersHandler": "spawners", "WaveBasedLevel": false, "QuestStageInfo": "{}", )"
                       R"("ActionOnFinishState": [{{"object": "gate", "operation": "Open"}}], "TargetPos": "target"}})",
                       phaseId);
}

// Two phases of three seconds use different zombie types, so the counts by type show which phase's
// loop is still spawning.
TEST(WavesHandlerQuest, EachPhaseLeavesItsSpawningRunningWhileTheNextOneRuns) {
    StageSetup setup;
    setup.assets =
        fmt::format("[{}, {}]", Phase("quest.first", R"([{"type": "SlowZombie", "currentPriority": 1}])", 3, 0, 0.5f),
                    Phase("quest.second", R"([{"type": "FastZombie", "currentPriority": 1}])", 3, 0, 0.5f));
    setup.catalogue = fmt::format("[{}, {}]", Entry("quest.first"), Entry("quest.second"));
    WavesStage stage(setup);
    EXPECT_EQ(stage.captions, std::vector<std::string>{"0/0 hidden"});
    stage.Begin();

    // RunUntil stops on the frame the gate opens, before the second phase has made a zombie; that
    // is why the fast count is still 0 below.
    ASSERT_TRUE(stage.RunUntil([&] { return stage.Gate().opened == 1; }, 6.0f));
    EXPECT_EQ(stage.Controller().StageID(), 1);
    const int slowAtSwitch = stage.Made(EnemyType::SlowZombie);
    EXPECT_GT(slowAtSwitch, 0);
    EXPECT_EQ(stage.Made(EnemyType::FastZombie), 0);
    stage.Seconds(2.0f);
    EXPECT_GT(stage.Made(EnemyType::SlowZombie), slowAtSwitch) << "the first phase's list keeps spawning";
    EXPECT_GT(stage.Made(EnemyType::FastZombie), 0);

    ASSERT_TRUE(stage.RunUntil([&] { return stage.Gate().opened == 2; }, 6.0f));
    // The stage id has moved past the last entry, since the two phases are 0 and 1.
    EXPECT_EQ(stage.Controller().StageID(), 2);
    const int slow = stage.Made(EnemyType::SlowZombie);
    const int fast = stage.Made(EnemyType::FastZombie);
    stage.Seconds(2.0f);
    EXPECT_GT(stage.Made(EnemyType::SlowZombie), slow) << "spawning goes on after the last phase";
    EXPECT_GT(stage.Made(EnemyType::FastZombie), fast);

    stage.Finish();
    // Taken after the finish, so even one further spawn in the next two seconds changes the total.
    const int spawned = stage.Spawned();
    stage.Seconds(2.0f);
    EXPECT_EQ(stage.Spawned(), spawned) << "the finish stops every spawn loop";
    EXPECT_EQ(stage.Gate().opened, 2);
    EXPECT_EQ(stage.Boss()->activations, 0) << "a quest stage never wakes the boss";
    EXPECT_TRUE(stage.reports.empty()) << "quest phases report nothing";
}

// The weights start at 1 and 0, so at first only slow zombies can be drawn. The phase lasts 30
// seconds, longer than the whole test, so a phase change cannot be what brings in the fast ones.
TEST(WavesHandlerQuest, ADifficultyStepRaisesEveryWeight) {
    StageSetup setup;
    setup.assets = fmt::format("[{}]", Phase("quest.steps",
                                             R"([{"type": "SlowZombie", "currentPriority": 1},
                            {"type": "FastZombie", "currentPriority": 0, "onLevelUpValueChange": 1}])",
                                             30, 2, 0.25f));
    setup.catalogue = fmt::format("[{}]", Entry("quest.steps"));
    WavesStage stage(setup);
    stage.Begin();
    // Just short of the first step at 2 seconds, yet long enough for several draws at one each
    // 0.25 seconds.
    stage.Seconds(1.8f);
    EXPECT_GT(stage.Made(EnemyType::SlowZombie), 0);
    EXPECT_EQ(stage.Made(EnemyType::FastZombie), 0) << "a weight of 0 never draws";
    stage.Seconds(5.0f);
    EXPECT_GT(stage.Made(EnemyType::FastZombie), 0) << "after the first step its weight is 1";
}

// With no entry to play, Begin must not start the director. The boss's object also stays switched
// on, where a wave-based stage would have hidden it.
TEST(WavesHandlerQuest, AnEmptyCatalogueDoesNothing) {
    StageSetup setup;
    WavesStage stage(setup);
    stage.Begin();
    stage.Seconds(3.0f);
    EXPECT_TRUE(stage.captions.empty());
    EXPECT_FALSE(stage.Director().IsStarted());
    EXPECT_EQ(stage.Spawned(), 0);
    EXPECT_TRUE(stage.BossObject().ActiveSelf());
    EXPECT_TRUE(stage.reports.empty());
}

} // namespace
} // namespace holdout::wavestest
