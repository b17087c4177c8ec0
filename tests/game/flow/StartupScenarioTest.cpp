/*
 * Plays launches of the shipped game from scene 0 and checks where start-up leads and what it
 * leaves in the preferences. With nothing stored it waits for consent and then enters the first
 * stage, scene 2; with consent and first start both stored it goes to the main menu, scene 1. The
 * fixture holds one game and one preference store while the tests make their own launches, so a
 * second Launch over the same store acts as the game being opened again. The remaining tests cover
 * the SDK start counts, the policy buttons and the services registered in each scene.
 */
#include <algorithm>
#include <typeinfo>

#include <gtest/gtest.h>

#include "engine/platform/DisplaySettings.h"
#include "engine/platform/GameAnalyticsSdkStandIn.h"
#include "engine/platform/SocialSdkStandIn.h"
#include "engine/ui/CanvasGroup.h"
#include "framework/utils/OtherUtils.h"
#include "framework/waits/WaitSystem.h"
#include "game/flow/SceneProgression.h"
#include "tests/game/flow/FlowTestSupport.h"

namespace holdout::flowtest {
namespace {

constexpr const char* Container = "ConsentCanvas/Container";
constexpr const char* Accept = "ConsentCanvas/Container/Panel/Accept";

class StartupScenario : public ::testing::Test {
protected:
    // Takes the launch as a parameter because the fixture owns none.
    float ConsentAlpha(Launch& launch) { return launch.Object(Container).GetComponent<CanvasGroup>()->Alpha(); }

    ShippedGame game;
    MemoryPreferenceStore saves;
};

TEST_F(StartupScenario, FirstLaunchAsksForConsentThenGoesStraightToTheFirstStage) {
    Launch first(game.composition.content, saves);
    first.engine.LoadScene(0);
    // Read straight after the load, before the test plays any time, so this is the prompt's
    // initial state.
    EXPECT_EQ(ConsentAlpha(first), 0.0f) << "the prompt starts hidden";

    first.Seconds(1.0f);
    EXPECT_EQ(first.ActiveIndex(), 0) << "the start-up scene waits for an answer";
    EXPECT_FLOAT_EQ(ConsentAlpha(first), 1.0f);
    EXPECT_FALSE(first.engine.GetInput().MultiTouchEnabled());
    EXPECT_EQ(saves.GetInt("stage0Unlocked"), 1) << "the first stage is opened while the prompt is up";
    // Both keys must still be missing while the prompt waits, because they decide the route of a
    // later launch. The stage unlock above does not depend on the answer.
    EXPECT_FALSE(saves.HasKey("gdpraccept"));
    EXPECT_FALSE(saves.HasKey("firstStart"));
    EXPECT_EQ(first.engine.GetSystem<DisplaySettings>()->TargetFrameRate(), 60);

    ASSERT_TRUE(first.Press(Accept));
    EXPECT_EQ(saves.GetInt("gdpraccept"), 1) << "consent is stored the moment it is given";
    EXPECT_EQ(first.ActiveIndex(), 0) << "the prompt fades out before the game starts";

    first.Seconds(0.3f);
    EXPECT_EQ(first.ActiveIndex(), 2) << "the very first launch goes straight into the first stage";
    EXPECT_EQ(saves.GetInt("firstStart"), 1);
    // The list also rules out a detour: the main menu, scene 1, was never loaded on the way.
    EXPECT_EQ(first.engine.ScenesVisited(), (std::vector<int>{0, 2}));
}

TEST_F(StartupScenario, LaterLaunchSkipsThePromptAndOpensTheMainMenu) {
    {
        // The inner scope destroys the first launch before the second is made, so only the
        // preferences carry over.
        Launch first(game.composition.content, saves);
        first.engine.LoadScene(0);
        first.Seconds(1.0f);
        ASSERT_TRUE(first.Press(Accept));
        first.Seconds(0.5f);
        // Stops the test here if the first launch went wrong, since the second relies on the keys
        // it stored.
        ASSERT_EQ(first.ActiveIndex(), 2);
    }

    Launch second(game.composition.content, saves);
    second.engine.LoadScene(0);
    second.Frames(2);
    EXPECT_EQ(second.ActiveIndex(), 1) << "routed in the frame after start-up, without waiting for a prompt";
    EXPECT_EQ(second.engine.ScenesVisited(), (std::vector<int>{0, 1}));
    EXPECT_EQ(saves.GetInt("gdpraccept"), 1);
    EXPECT_EQ(saves.GetInt("firstStart"), 1);
    EXPECT_EQ(saves.GetInt("stage0Unlocked"), 1);
}

TEST_F(StartupScenario, ALaunchThatRoutesStraightOnStillOpensTheFirstStage) {
    // Consent and first start were stored by an older build that never wrote the unlock key.
    saves.SetInt("gdpraccept", 1);
    saves.SetInt("firstStart", 1);
    // The unlock key is deliberately not stored beforehand, so the 1 found at the end can only
    // have been written by this launch.
    Launch launch(game.composition.content, saves);
    launch.engine.LoadScene(0);
    launch.Frames(3);
    EXPECT_EQ(launch.ActiveIndex(), 1);
    EXPECT_EQ(saves.GetInt("stage0Unlocked"), 1);
}

TEST_F(StartupScenario, AcceptPressedAgainWhileThePromptFadesRoutesOnlyOnce) {
    Launch first(game.composition.content, saves);
    first.engine.LoadScene(0);
    first.Seconds(1.0f);
    ASSERT_TRUE(first.Press(Accept));
    first.Press(Accept); // the buttons stay live during the fade-out
    // Long enough for the fade to end and for a second routing, if there were one, to appear in
    // the visited scenes.
    first.Seconds(0.5f);
    // A second routing would find "firstStart" set and send the very first launch to the main menu.
    EXPECT_EQ(first.engine.ScenesVisited(), (std::vector<int>{0, 2}));
}

TEST_F(StartupScenario, AcceptDoesNothingBeforeThePromptIsShown) {
    Launch first(game.composition.content, saves);
    first.engine.LoadScene(0);
    first.Press(Accept); // the very first frame, before the prompt binds it
    // The prompt is up by the end of this second, so an early press that was merely delayed would
    // show in the saves.
    first.Seconds(1.0f);
    EXPECT_FALSE(saves.HasKey("gdpraccept"));
    EXPECT_EQ(first.ActiveIndex(), 0);
}

TEST_F(StartupScenario, SocialSdkIsInitialisedOnceAndReportsActivationOnLaterStartUps) {
    // With both keys stored, each start-up routes on to scene 1 without any input.
    saves.SetInt("gdpraccept", 1);
    saves.SetInt("firstStart", 1);
    Launch launch(game.composition.content, saves);
    // The systems belong to the engine and not to a scene, so these references and their counts
    // carry on through the scene loads below.
    auto& social = *launch.engine.GetSystem<SocialSdkStandIn>();
    auto& analytics = *launch.engine.GetSystem<GameAnalyticsSdkStandIn>();

    launch.engine.LoadScene(0);
    launch.Frames(3);
    ASSERT_EQ(launch.ActiveIndex(), 1);
    EXPECT_EQ(social.InitCount(), 1);
    EXPECT_EQ(social.ActivationCount(), 0);
    EXPECT_EQ(analytics.InitializeCount(), 1);

    // A second start-up within the same engine: the social SDK stays at one initialisation and
    // reports one activation, while the analytics count goes from 1 to 2.
    launch.InFrame([&] { launch.engine.LoadScene(0); });
    launch.Frames(3);
    ASSERT_EQ(launch.ActiveIndex(), 1);
    EXPECT_EQ(social.InitCount(), 1);
    EXPECT_EQ(social.ActivationCount(), 1);
    EXPECT_EQ(analytics.InitializeCount(), 2) << "the game-analytics SDK is started every time";
}

TEST_F(StartupScenario, PolicyButtonsOpenTheirAddresses) {
    Launch first(game.composition.content, saves);
    first.engine.LoadScene(0);
    first.Seconds(1.0f);
    ASSERT_TRUE(first.Press("ConsentCanvas/Container/Panel/Terms"));
    ASSERT_TRUE(first.Press("ConsentCanvas/Container/Panel/Privacy"));

    const auto& opened = first.UrlOpener().opened;
    // Must stop the test on a wrong count, because the lines below index both entries.
    ASSERT_EQ(opened.size(), 2u);
    // Looks for one word only, so the rest of the address can change without breaking the test.
    // The order of the entries is the order of the presses.
    EXPECT_NE(opened[0].find("terms"), std::string::npos) << opened[0];
    EXPECT_NE(opened[1].find("privacy"), std::string::npos) << opened[1];
    for (const std::string& url : opened) {
        EXPECT_TRUE(IUrlOpener::IsWebAddress(url)) << url;
    }
    EXPECT_EQ(first.ActiveIndex(), 0) << "reading the policies does not answer the prompt";
    EXPECT_FALSE(saves.HasKey("gdpraccept"));
}

TEST_F(StartupScenario, EverySceneCarriesTheSystemServices) {
    const int sceneCount = game.composition.content.SceneCount();
    ASSERT_GE(sceneCount, 3) << "start-up, main menu and at least one stage";
    for (int index = 0; index < sceneCount; ++index) {
        SCOPED_TRACE(game.composition.content.SceneName(index));
        // Each scene gets a launch of its own, so a service left over from the scene before cannot
        // hide a missing one. No frames are played: the load itself has to fill the registry.
        Launch launch(game.composition.content, saves);
        launch.engine.LoadScene(index);
        const InjectionRegistry& services = MonoDI::Instance(launch.ActiveScene())->Registry();
        // Counts by exact runtime type, so an object of a derived class does not count. Empty
        // references are skipped first, because typeid on a dereferenced null pointer throws. The
        // lambda has no parameter to deduce T from, hence the explicit operator() calls below.
        auto count = [&]<typename T>() {
            return std::count_if(services.begin(), services.end(),
                                 [](const Ref<Object>& s) { return s && typeid(*s.Get()) == typeid(T); });
        };
        // Exactly one is required, so a service registered twice fails just as a missing one does.
        EXPECT_EQ(count.operator()<SceneProgression>(), 1);
        EXPECT_EQ(count.operator()<WaitSystem>(), 1);
        EXPECT_EQ(count.operator()<OtherUtils>(), 1);
        EXPECT_EQ(count.operator()<SignalBus>(), 1);
    }
}

} // namespace
} // namespace holdout::flowtest
