/*
 * Loads every stage scene of the shipped content in turn and checks that the end screens are wired
 * into it. Each scene must hold the listed buttons, the finish handler, a hidden results panel and
 * a controller with a config for every stage. It then opens the two bonus dialogs by signal and
 * presses their buttons, so the path from bus to layout is tested as well.
 */
#include <string>

#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "game/base/signals/BonusSignals.h"
#include "game/base/signals/EconomySignals.h"
#include "game/flow/GameController.h"
#include "game/ui/FinishLevelHandler.h"
#include "game/ui/FinishView.h"
#include "tests/game/flow/FlowTestSupport.h"

namespace holdout::flowtest {
namespace {

// Where the autopilot and the players find the end screens' buttons, in every stage scene.
const char* const ButtonPaths[] = {
    "EndScreens/Revive/AdButton",
    "EndScreens/Revive/CloseButton",
    "EndScreens/Finish/DoubleEarnButton",
    "EndScreens/Finish/NextButton",
    "EndScreens/Finish/RestartButton",
    "EndScreens/RateUs/NoThanksButton",
    "EndScreens/RewardAfterInter/ClaimButton",
};

TEST(EndScreensContentTest, EveryStageSceneHasTheScreensAndAStageEntryForEveryStage) {
    ShippedGame game;
    MemoryPreferenceStore saves;
    const int sceneCount = game.composition.content.SceneCount();
    // Without this, content with no stage scenes would skip the loop and pass without checking
    // anything.
    ASSERT_GT(sceneCount, GameController::FirstStageBuildIndex);
    for (int index = GameController::FirstStageBuildIndex; index < sceneCount; ++index) {
        SCOPED_TRACE(index);
        // Each scene gets its own launch, while the preference store is shared by the whole loop.
        Launch launch(game.composition.content, saves);
        launch.engine.LoadScene(index);
        launch.Frames(1);
        Scene& scene = launch.ActiveScene();
        for (const char* path : ButtonPaths) {
            GameObject* object = scene.Find(path);
            ASSERT_NE(object, nullptr) << path;
            EXPECT_NE(object->GetComponent<Button>(), nullptr) << path;
        }
        EXPECT_NE(launch.Object("EndScreens").GetComponent<FinishLevelHandler>(), nullptr);
        EXPECT_FALSE(launch.Object("EndScreens/Finish").ActiveSelf()) << "the results wait for the stage's end";

        const auto* controller = scene.FindObjectOfType<GameController>();
        ASSERT_NE(controller, nullptr);
        const auto& configs = controller->ReturnStagesConfigs();
        // Every scene's controller lists all the stages, not just its own. With the first stage at
        // index 2 and five scenes in total, that would be three configs.
        ASSERT_EQ(static_cast<int>(configs.size()), sceneCount - GameController::FirstStageBuildIndex);
        for (const auto& config : configs) {
            ASSERT_TRUE(config);
            EXPECT_FALSE(config->StageName.empty());
        }

        // What the wave director fires reaches the dialogs of the shipped layout.
        auto* ui = launch.engine.GetSystem<UiSystem>();
        launch.Bus().Fire(OpenRateUs{.show = true});
        // The dialog needs time to open before its button takes a press. It is also closed before
        // the next dialog is asked for.
        launch.Seconds(1.1f);
        EXPECT_TRUE(ui->PressButton("EndScreens/RateUs/NoThanksButton"));
        launch.Bus().Fire(ShowRewardAfterInter{.count = 5, .show = true});
        launch.Seconds(0.6f);
        EXPECT_TRUE(ui->PressButton("EndScreens/RewardAfterInter/ClaimButton"));
    }
}

} // namespace
} // namespace holdout::flowtest
