/*
 * Checks GameController through a running stage: tests send it signals or call it directly, let
 * frames pass where timing matters, and read the result from its getters, the scene, the saves or
 * the log. The fixture starts a fresh, fully configured stage for each of its tests. The tests
 * after it build their own from a bare system object, either because they need the settings to be
 * absent or because they must act before the start or across several runs.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/RigidBody.h"
#include "engine/platform/AttributionSdkStandIn.h"
#include "engine/platform/DisplaySettings.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "game/base/ChoiceConfig.h"
#include "game/base/PrefsKeys.h"
#include "game/base/signals/AllySignals.h"
#include "game/base/signals/CombatSignals.h"
#include "game/base/signals/EconomySignals.h"
#include "game/base/signals/FlowSignals.h"
#include "game/base/signals/OwnedSignals.h"
#include "game/economy/Jeton.h"
#include "game/economy/PooledPickup.h"
#include "game/economy/Resource.h"
#include "game/flow/GameController.h"
#include "game/flow/SpawnersHandler.h"
#include "tests/game/flow/StageFlowSupport.h"
#include "tests/support/LogCapture.h"

namespace holdout::stagetest {
namespace {

// Both allies carry the same tag, so a tag search finds whichever was created and the name then
// tells which template was used. The medkit needs its RigidBody because that is what the
// controller hands back for a health pickup.
const std::vector<std::string> Templates = {
    R"({"name": "Soldier", "object": {"name": "Soldier", "tag": "Ally"}})",
    R"({"name": "Veteran", "object": {"name": "Veteran", "tag": "Ally"}})",
    R"({"name": "Coin", "object": {"name": "Coin", "components": [{"type": "Resource"}]}})",
    R"({"name": "Jeton", "object": {"name": "Jeton", "components": [{"type": "Jeton"}]}})",
    R"({"name": "Medkit", "object": {"name": "Medkit", "components": [{"type": "RigidBody"}]}})",
};

// The ids here are the ones FullStage refers to, so the two must be changed together.
const std::vector<std::string> Assets = {R"({"assets": [
    {"type": "Wave", "id": "wave.a", "fields": {"subWave": [{"type": "FastZombie", "count": 2}]}},
    {"type": "QuestStageInfo", "id": "quest.b", "fields": {"enemyInfo": [{"type": "SlowZombie", "currentPriority": 1}],
                                                          "stageTimeInSeconds": 20}},
    {"type": "StageDataConfig", "id": "stage.data", "fields": {"StageName": "Farm"}}]})"};

// A stage with two catalogue entries, one ally kind given twice, and every pickup template.
std::string FullStage() {
    // The text added after the system object starts with a comma because it continues the same
    // list of objects. The second stage entry leaves out the spawners and the target, and the
    // first names both by object id.
    return SystemObject(R"({
        "_resourcePrefab": "Coin", "_jetonPrefab": "Jeton", "_additionalHealthPrefab": "Medkit",
        "_stagesInfo": [
            {"SpawnersHandler": "spawners", "WaveBasedLevel": true, "Wave": "wave.a", "TargetPos": "target"},
            {"WaveBasedLevel": false, "QuestStageInfo": "quest.b"}],
        "_aiPrefabs": [{"type": "Soldier", "prefab": "Soldier"}, {"type": "Soldier", "prefab": "Veteran"}],
        "_stageDataConfigs": ["stage.data"]})") +
           R"(, {"id": "spawners", "name": "Spawners", "components": [{"type": "SpawnersHandler"}]},
              {"id": "target", "name": "Target", "position": [4, 0, 4]})";
}

class GameControllerTest : public ::testing::Test {
protected:
    // The stage is built from the content, so _content must stay declared before _stage. Starting
    // here means every test of the fixture begins with a started stage.
    GameControllerTest() : _content(FullStage(), Templates, Assets), _stage(_content) { _stage.Start(); }

    GameController& Controller() { return _stage.Get<GameController>("System"); }

    StageContent _content;
    RunningStage _stage;
};

// Ids past the end and below zero must both give an empty entry, without a failure or the nearest
// valid stage.
TEST_F(GameControllerTest, CurrentStageInfoIsTheEntryAtStageIdAndEmptyPastTheEnd) {
    struct Case {
        int stageId;
        bool exists;
        bool waveBased;
        const char* asset;
    };
    const Case cases[] = {{0, true, true, "wave.a"},
                          {1, true, false, "quest.b"},
                          {2, false, false, ""},
                          {7, false, false, ""},
                          {-1, false, false, ""}};
    for (const Case& c : cases) {
        Controller().SetStageID(c.stageId);
        const StageInfo info = Controller().ReturnCurrentStageInfo();
        EXPECT_EQ(info.WaveBasedLevel, c.waveBased) << c.stageId;
        // An entry has a wave or a quest, so the id is read from whichever is set. With neither,
        // the quest reference is empty and its id compares equal to "".
        EXPECT_EQ(info.Wave ? info.Wave.Id() : info.QuestStageInfo.Id(), c.asset) << c.stageId;
        if (!c.exists) {
            EXPECT_FALSE(info.SpawnersHandler) << c.stageId;
            EXPECT_FALSE(info.TargetPos) << c.stageId;
            EXPECT_FALSE(info.Wave || info.QuestStageInfo) << c.stageId;
            EXPECT_TRUE(info.ActionOnFinishState.IsEmpty()) << c.stageId;
        }
    }
    // The loop ended on stage -1, so a valid stage has to be chosen again before its references
    // are checked.
    Controller().SetStageID(0);
    const StageInfo first = Controller().ReturnCurrentStageInfo();
    EXPECT_EQ(first.SpawnersHandler.Get(), &_stage.Get<SpawnersHandler>("Spawners"));
    EXPECT_EQ(first.TargetPos->Position(), Vec3(4.0f, 0.0f, 4.0f));
    EXPECT_EQ(first.Wave->subWave.size(), 1u);
    EXPECT_EQ(Controller().ReturnStages().size(), 2u);
    ASSERT_EQ(Controller().ReturnStagesConfigs().size(), 1u);
    EXPECT_EQ(Controller().ReturnStagesConfigs()[0]->StageName, "Farm");
}

TEST_F(GameControllerTest, CreateSoldiersPlacesARowAndResendsTheBonusesHalfASecondLater) {
    const auto updates = _stage.Count<UpdateSoldiersParameters>();
    const Vec3 p(2.0f, 0.0f, -3.0f);
    _stage.Fire(CreateSoldiers{.count = 3, .type = AIType::Soldier, .instantiatePosition = p});

    const std::vector<GameObject*> allies = _stage.GetScene().FindGameObjectsWithTag("Ally");
    ASSERT_EQ(allies.size(), 3u);
    for (std::size_t i = 0; i < allies.size(); ++i) {
        EXPECT_EQ(allies[i]->Name(), "Soldier") << "the first entry of the kind is used";
        // Soldiers stand one unit apart along x, starting at the requested point: with x = 2 and a
        // count of three they are at 2, 3 and 4.
        EXPECT_EQ(allies[i]->GetTransform().Position(), p + static_cast<float>(i) * Vec3(1.0f, 0.0f, 0.0f));
    }
    // The two waits, 0.4 s and then 0.6 s in total, lie on either side of the half second. Three
    // updates are expected for the three soldiers.
    _stage.Seconds(0.4f);
    EXPECT_EQ(*updates, 0);
    _stage.Seconds(0.2f);
    EXPECT_EQ(*updates, 3);
}

TEST_F(GameControllerTest, CreateSoldiersWithNothingToCreateCreatesNothing) {
    const auto updates = _stage.Count<UpdateSoldiersParameters>();
    // Capturing starts before the signals are sent, so the message about the missing kind is
    // caught.
    testing::LogCapture log;
    _stage.Fire(CreateSoldiers{.count = 0, .type = AIType::Soldier, .instantiatePosition = {}});
    _stage.Fire(CreateSoldiers{.count = -2, .type = AIType::Soldier, .instantiatePosition = {}});
    _stage.Fire(CreateSoldiers{.count = 2, .type = AIType::Doctor, .instantiatePosition = {}});
    // A full second goes well past the half-second delay, so a resend that was wrongly scheduled
    // would be counted.
    _stage.Seconds(1.0f);
    EXPECT_TRUE(_stage.GetScene().FindGameObjectsWithTag("Ally").empty());
    EXPECT_EQ(*updates, 0);
    EXPECT_TRUE(log.Contains("no ally template of kind Doctor")) << log.Text();
    EXPECT_FALSE(Controller().ReturnAIByType(AIType::Doctor));
    EXPECT_EQ(Controller().ReturnAIByType(AIType::Soldier).Name(), "Soldier");
}

TEST_F(GameControllerTest, SignalsSetTheSharedFlags) {
    EXPECT_FALSE(Controller().IsOnPause());
    _stage.Fire(Pause{.value = true});
    EXPECT_TRUE(Controller().IsOnPause());
    _stage.Fire(Pause{.value = false});
    EXPECT_FALSE(Controller().IsOnPause());

    EXPECT_EQ(Controller().Revived(), 0);
    _stage.Fire(SecondChance{});
    // The repeated signal leaves the value at 1, so it acts as a mark that a revival happened and
    // not as a running count.
    _stage.Fire(SecondChance{});
    EXPECT_EQ(Controller().Revived(), 1);

    EXPECT_FALSE(Controller().IsWin());
    _stage.Fire(records::FinishLevelHandler::FinishSignal{.IsWin = true});
    EXPECT_TRUE(Controller().IsWin());
}

// Four signals leave three entries: the null one is skipped, while the shotgun taken a second time
// is kept as an entry of its own.
TEST_F(GameControllerTest, TakenUpgradesAreKeptInOrderWithTheirIds) {
    ChoiceConfig shotgun;
    shotgun.id = "choice.shotgun";
    ChoiceConfig speed;
    speed.id = "choice.speed";
    _stage.Fire(HandleUpgrades{.ChoiceConfig = &shotgun});
    _stage.Fire(HandleUpgrades{.ChoiceConfig = nullptr});
    _stage.Fire(HandleUpgrades{.ChoiceConfig = &speed});
    _stage.Fire(HandleUpgrades{.ChoiceConfig = &shotgun});
    const auto& taken = Controller().ReturnUpgrades();
    ASSERT_EQ(taken.size(), 3u) << "a record without an offer is not kept";
    EXPECT_EQ(taken[0].Id(), "choice.shotgun");
    EXPECT_EQ(taken[1].Id(), "choice.speed");
    // Compares the address and not the id, so the entry must refer to the very config that was
    // sent.
    EXPECT_EQ(taken[2].Get(), &shotgun);
}

TEST_F(GameControllerTest, PickupsComeFromOnePoolPerTemplate) {
    // Neither coin is given back before the other is requested, so the pool has to supply two
    // different objects.
    Ref<GameObject> coin(&Controller().ReturnResource()->GetGameObject());
    Ref<GameObject> another(&Controller().ReturnResource()->GetGameObject());
    ASSERT_TRUE(coin && another);
    EXPECT_NE(coin.Get(), another.Get());
    EXPECT_EQ(coin->Name(), "Coin");
    EXPECT_FALSE(coin->ActiveSelf()) << "the caller places the pickup and switches it on";

    coin->SetActive(true);
    coin->GetComponent<PooledPickup>()->ReturnToPool();
    EXPECT_FALSE(coin->ActiveSelf());
    // Asked for while a coin lies parked; a pool shared between templates could hand out that coin
    // here.
    Ref<GameObject> jeton(&Controller().ReturnJeton()->GetGameObject());
    ASSERT_TRUE(jeton);
    EXPECT_EQ(jeton->Name(), "Jeton") << "a parked coin is no jeton";
    EXPECT_EQ(&Controller().ReturnResource()->GetGameObject(), coin.Get()) << "the parked coin is used again";
    // The coin went out again in the check above, so this request must not receive it a second
    // time.
    EXPECT_NE(&Controller().ReturnResource()->GetGameObject(), coin.Get());
}

TEST_F(GameControllerTest, AHealthPickupAppearsThreeUnitsUpAndHandsBackItsBody) {
    RigidBody* body = Controller().ReturnAdditionalHealth(Vec3(1.0f, 0.5f, 2.0f));
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->GetGameObject().Name(), "Medkit");
    // Only the height changes: 0.5 + 3 = 3.5, with x and z as passed in.
    EXPECT_EQ(body->GetTransform().Position(), Vec3(1.0f, 3.5f, 2.0f));
    EXPECT_EQ(body->GetTransform().Rotation(), Quat(1.0f, 0.0f, 0.0f, 0.0f));
}

TEST(GameControllerWithoutTemplates, GivesNoPickupsAndSaysWhy) {
    StageContent content(SystemObject());
    RunningStage stage(content);
    stage.Start();
    auto& controller = stage.Get<GameController>("System");
    // Created after the start, so the field names found in the log come from the calls below and
    // not from start-up messages.
    testing::LogCapture log;
    EXPECT_EQ(controller.ReturnResource(), nullptr);
    EXPECT_EQ(controller.ReturnJeton(), nullptr);
    EXPECT_EQ(controller.ReturnAdditionalHealth(Vec3(0.0f)), nullptr);
    EXPECT_TRUE(log.Contains("_resourcePrefab")) << log.Text();
    EXPECT_TRUE(log.Contains("_jetonPrefab")) << log.Text();
    EXPECT_TRUE(controller.ReturnStages().empty());
    EXPECT_FALSE(controller.ReturnCurrentStageInfo().Wave);
}

// The store is declared outside the loop and outlives each run, which is how the second run finds
// the count left by the first. The saved value is compared as well, so the count has to be written
// by the time the start is over.
TEST(GameControllerAttempts, EachStartOfTheStageCountsOneAttempt) {
    StageContent content(SystemObject());
    MemoryPreferenceStore saves;
    for (int attempt = 1; attempt <= 2; ++attempt) {
        RunningStage stage(content, saves);
        stage.Start();
        EXPECT_EQ(stage.Get<GameController>("System").CurrentLevelAttempt(), attempt);
        EXPECT_EQ(saves.GetInt("level0_attempt"), attempt);
    }
}

TEST(GameControllerLastPlayedWave, AddsTheWavesOfEveryEarlierStage) {
    StageContent content(SystemObject());
    RunningStage stage(content);
    stage.Start();
    // Stage 3 gets a count that none of the cases should include; adding one stage too many for
    // build index 4 would put the result off by 100.
    const int waves[] = {5, 7, 11, 100};
    for (int n = 0; n < 4; ++n) {
        stage.Saves().SetInt(PrefsKeys::Format(PrefsKeys::LevelWaves, n), waves[n]);
    }
    struct Case {
        int lastLevel;
        int lastLevelWave;
        int expected;
    };
    // lastLevel is a build index: stage numbers lastLevel - 2 down to 0 are added.
    const Case cases[] = {{4, 3, 3 + 11 + 7 + 5}, {3, 1, 1 + 7 + 5}, {2, 4, 4 + 5}, {1, 4, 4}, {0, 0, 0}};
    // For build index 4 and wave 3, stages 2, 1 and 0 are added: 3 + 11 + 7 + 5 = 26. Index 2 adds
    // stage 0 alone, giving 4 + 5 = 9, and indices 1 and 0 have no earlier stage, so the wave
    // comes back unchanged.
    for (const Case& c : cases) {
        EXPECT_EQ(stage.Get<GameController>("System").ReturnLastPlayedWave(c.lastLevel, c.lastLevelWave), c.expected)
            << c.lastLevel << ", " << c.lastLevelWave;
    }
}

TEST(GameControllerPlatform, ConnectsAttributionAtStartAndOnReturnFromTheBackground) {
    StageContent content(SystemObject());
    RunningStage stage(content);
    Engine& engine = stage.GetEngine();
    auto* attribution = engine.GetSystem<AttributionSdkStandIn>();
    // The engine may already have this system. If not, it is added before the start, since the
    // start is when the first connection is expected.
    if (attribution == nullptr) {
        attribution =
            &engine.AddSystem(std::make_unique<AttributionSdkStandIn>("ABCDEFGHIJKLMNOPQRSTUVWXYZ012345"), {});
    }
    // Later counts are compared with this one, so connections made before the start do not matter.
    const int before = attribution->ConnectCount();
    stage.Start();
    EXPECT_EQ(attribution->ConnectCount(), before + 1);

    engine.SetApplicationPaused(true);
    // A frame is stepped after each change of the paused state, before its effect is checked.
    stage.Frames(1);
    EXPECT_EQ(attribution->ConnectCount(), before + 1) << "going to the background connects nothing";
    engine.SetApplicationPaused(false);
    stage.Frames(1);
    EXPECT_EQ(attribution->ConnectCount(), before + 2);

    auto* display = engine.GetSystem<DisplaySettings>();
    ASSERT_NE(display, nullptr);
    // The controller's frame rate must have reached the display settings by now; the test never
    // sets it itself.
    EXPECT_EQ(display->TargetFrameRate(), GameController::TargetFrameRate);
}

} // namespace
} // namespace holdout::stagetest
