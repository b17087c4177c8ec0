/*
 * Plays the quest stage from its shipped content and compares living zombies by kind before and
 * after the change of phase. KindsOf reads which kinds a phase can spawn, and CountOf adds up the
 * live ones among them. The defences are built before the stage starts, and nothing kills zombies
 * during the run, so a growing count means new spawns.
 */
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/flow/QuestStageInfo.h"
#include "tests/game/flow/StageTestSupport.h"

namespace holdout::flowtest {
namespace {

constexpr int QuestStage = 3;

std::set<EnemyType> KindsOf(const QuestStageInfo& phase) {
    std::set<EnemyType> kinds;
    for (const ExtremeSpawnUnit& unit : phase.enemyInfo) {
        // A kind listed with a priority of zero or less is left out, so it is not expected among
        // the phase's spawns.
        if (unit.currentPriority > 0) {
            kinds.insert(unit.type);
        }
    }
    return kinds;
}

// With 3 slow and 2 fast zombies alive and only the slow kind in the set, the result is 3. Kinds
// with no live zombie add nothing.
int CountOf(const std::map<EnemyType, int>& live, const std::set<EnemyType>& kinds) {
    int count = 0;
    for (const auto& [kind, n] : live) {
        count += kinds.contains(kind) ? n : 0;
    }
    return count;
}

class QuestStageScenario : public ::testing::Test {
protected:
    QuestStageScenario() { stage.BuildDefences(); }

    // Needs a valid index and an entry with a quest asset: at() throws past the end, but the asset
    // pointer is not checked. The test asserts both before calling this.
    const QuestStageInfo& Phase(std::size_t i) { return *stage.Controller().ReturnStages().at(i).QuestStageInfo.Get(); }

    ShippedGame game;
    StageLaunch stage{game, QuestStage, 5};
};

// The quest stage is two timed phases with tables of kinds of their own. The first spawns only its kinds;
// when it ends the catalogue moves on to the second, whose kinds come too, while the first phase's
// spawning goes on beside it.
TEST_F(QuestStageScenario, TheFirstPhaseKeepsSpawningWhileTheSecondRuns) {
    const auto& stages = stage.Controller().ReturnStages();
    ASSERT_EQ(stages.size(), 2u);
    for (const StageInfo& entry : stages) {
        EXPECT_FALSE(entry.WaveBasedLevel);
        ASSERT_TRUE(entry.QuestStageInfo);
    }
    const std::set<EnemyType> first = KindsOf(Phase(0));
    const std::set<EnemyType> second = KindsOf(Phase(1));
    // Counts are taken by kind alone, so a kind in both tables could not be traced to one phase.
    for (EnemyType kind : first) {
        ASSERT_FALSE(second.contains(kind)) << "the phases need kinds of their own for this test";
    }
    const float firstSeconds = static_cast<float>(Phase(0).stageTimeInSeconds);

    stage.Start();
    // Stops one second short of the switch. The wait below then allows 3 seconds, up to two past
    // the phase's planned end.
    stage.RunFor(firstSeconds - 1.0f);
    EXPECT_EQ(stage.Controller().StageID(), 0);
    const auto duringFirst = stage.LiveZombiesByKind();
    EXPECT_GT(CountOf(duringFirst, first), 0);
    EXPECT_EQ(CountOf(duringFirst, second), 0) << "the second phase's kinds wait for it";

    ASSERT_TRUE(stage.RunUntil([&] { return stage.Controller().StageID() == 1; }, 3.0f));
    // The baseline for the last comparison: first-phase kinds must exceed it after another full
    // phase length.
    const int firstKindsAtSwitch = CountOf(stage.LiveZombiesByKind(), first);
    stage.RunFor(firstSeconds);
    const auto duringSecond = stage.LiveZombiesByKind();
    EXPECT_EQ(stage.Controller().StageID(), 1) << "the second phase is still running";
    EXPECT_GT(CountOf(duringSecond, second), 0) << "the second phase spawns its kinds";
    EXPECT_GT(CountOf(duringSecond, first), firstKindsAtSwitch) << "the first phase goes on spawning";
    EXPECT_EQ(stage.Controller().EnemiesKilled(), 0) << "nobody fights them yet: every spawn still stands";
}

} // namespace
} // namespace holdout::flowtest
