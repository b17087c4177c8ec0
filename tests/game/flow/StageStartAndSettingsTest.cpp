/*
 * Plays the start overlay and the settings panel of the shipped stage through simulated taps and
 * button presses, and judges them by what is visible and by the signals they send. The fixture
 * loads the stage and hangs a probe on its bus, which turns four kinds of signal into words in a
 * list. Tests drain that list as they go, so an expectation covers only what arrived since the
 * last drain. The settings tests tap the overlay away first, because the settings button is hidden
 * until then. The final test needs no scene and works on a preference store alone.
 */
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Behaviour.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "game/base/signals/BonusSignals.h"
#include "game/base/signals/EconomySignals.h"
#include "game/base/signals/FlowSignals.h"
#include "game/base/signals/OwnedSignals.h"
#include "game/flow/SettingsHandler.h"
#include "game/flow/StartMenu.h"
#include "tests/game/flow/FlowTestSupport.h"

namespace holdout::flowtest {
namespace {

constexpr int StageIndex = 2;
constexpr const char* Overlay = "HudCanvas/StartOverlay";
constexpr const char* SettingsRoot = "HudCanvas/Settings/Root";
constexpr const char* SettingsView = "HudCanvas/Settings/View";
// Ends in a slash so that a button name can be appended directly.
constexpr const char* Panel = "HudCanvas/Settings/View/Panel/";

// Stands in for the rest of a stage: owns the subscriptions that hear what the start overlay and the
// settings panel announce. What it hears is kept by the test, which outlives the scene.
class SignalProbe final : public Behaviour {};

// The test framework builds a new fixture for each test, so stored preferences and heard signals
// do not carry over from one test to the next.
class StageScene : public ::testing::Test {
protected:
    StageScene() {
        launch.engine.LoadScene(StageIndex);
        AttachProbe();
        launch.Frames(2);
    }

    // Before the scene's first frame, so the probe hears its start pass too.
    void AttachProbe() {
        // The subscriptions belong to this scene's probe, so a test that loads the stage again has
        // to attach another before running frames.
        auto& probe = launch.ActiveScene().CreateGameObject("SignalProbe").AddComponent<SignalProbe>();
        SignalBus& bus = launch.Bus();
        bus.Sub<StartMenu::OnStartLevel>(probe, [this](StartMenu::OnStartLevel) { heard.push_back("start"); });
        bus.Sub<Pause>(probe, [this](Pause p) { heard.push_back(p.value ? "pause" : "resume"); });
        bus.Sub<DeleteSavedGameplayData>(probe, [this](DeleteSavedGameplayData) { heard.push_back("drop save"); });
        bus.Sub<TriggerLoseAnalytics>(probe, [this](TriggerLoseAnalytics t) { heard.push_back("lose " + t.result); });
    }

    bool Shown(const std::string& path) { return launch.Object(path).ActiveInHierarchy(); }
    // Adds "start" and "resume" to the "resume" already heard while loading, so a test that
    // compares later signals must call Heard() first.
    void StartStage() {
        launch.Tap({270.0f, 480.0f});
        ASSERT_FALSE(Shown(Overlay));
    }
    // Hands over the list and leaves it empty in one step.
    std::vector<std::string> Heard() { return std::exchange(heard, {}); }
    Canvas& JoystickCanvas() { return *launch.Object("JoystickCanvas").GetComponent<Canvas>(); }

    // The order of these members matters: `launch` is built from the game's content and the store,
    // so both must be declared before it, and they are destroyed after it.
    ShippedGame game;
    MemoryPreferenceStore saves;
    Launch launch{game.composition.content, saves};
    std::vector<std::string> heard;
};

TEST_F(StageScene, TapStartsTheStageOnceAndOnlyThenShowsTheSettingsButton) {
    EXPECT_TRUE(Shown(Overlay)) << "the overlay is up a frame after the stage loads";
    EXPECT_FALSE(Shown(SettingsRoot));
    EXPECT_FALSE(launch.Press(SettingsRoot)) << "no settings before the stage starts";
    EXPECT_EQ(Heard(), std::vector<std::string>{"resume"}) << "the panel closes itself once as the stage starts up";

    launch.Tap({270.0f, 480.0f});
    EXPECT_EQ(Heard(), (std::vector<std::string>{"start", "resume"})) << "the wave director lifts the pause";
    EXPECT_FALSE(Shown(Overlay));
    EXPECT_FALSE(launch.Object("StartMenu").ActiveSelf());
    EXPECT_TRUE(Shown(SettingsRoot));

    launch.Tap({100.0f, 700.0f});
    launch.Seconds(0.5f);
    EXPECT_EQ(Heard(), std::vector<std::string>{}) << "later taps start nothing";
    EXPECT_FALSE(Shown(Overlay)) << "the overlay is gone for good";
}

TEST_F(StageScene, FinishingTheStageTakesTheSettingsButtonAway) {
    StartStage();
    // The finish is announced straight on the bus, so no wave has to be played to get here.
    launch.InFrame([&] { launch.Bus().Fire(records::FinishLevelHandler::FinishSignal{.IsWin = true}); });
    EXPECT_FALSE(Shown(SettingsRoot));
}

TEST_F(StageScene, OpeningPausesAndClosingResumes) {
    StartStage();
    Heard();
    ASSERT_TRUE(launch.Press(SettingsRoot));
    EXPECT_EQ(Heard(), std::vector<std::string>{"pause"});
    EXPECT_TRUE(Shown(SettingsView));
    EXPECT_FALSE(JoystickCanvas().Enabled()) << "the stick under the panel is switched off";

    ASSERT_TRUE(launch.Press(std::string(Panel) + "Close"));
    EXPECT_EQ(Heard(), std::vector<std::string>{"resume"});
    EXPECT_FALSE(Shown(SettingsView));
    EXPECT_TRUE(JoystickCanvas().Enabled());

    ASSERT_TRUE(launch.Press(SettingsRoot));
    ASSERT_TRUE(launch.Press(SettingsRoot)) << "the settings button toggles";
    EXPECT_EQ(Heard(), (std::vector<std::string>{"pause", "resume"}));
    EXPECT_FALSE(Shown(SettingsView));
}

TEST_F(StageScene, TapBesideThePanelClosesItAndATapOnItDoesNot) {
    StartStage();
    ASSERT_TRUE(launch.Press(SettingsRoot));
    // Drops the "pause" that opening the panel sent, so the tap on the background can be checked
    // against an empty list.
    Heard();

    launch.Tap({270.0f, 250.0f}); // on the panel's background
    EXPECT_TRUE(Shown(SettingsView));
    EXPECT_EQ(Heard(), std::vector<std::string>{});

    launch.Tap({20.0f, 900.0f}); // below and beside it
    EXPECT_FALSE(Shown(SettingsView));
    EXPECT_EQ(Heard(), std::vector<std::string>{"resume"});
}

TEST_F(StageScene, CannotOpenWhileTheBonusOrRatingViewIsUp) {
    StartStage();
    // Each entry pairs a name for the failure trace with a function that shows or hides one
    // blocking view.
    const std::vector<std::pair<std::string, std::function<void(bool)>>> blockers = {
        {"reward after interstitial",
         [&](bool show) { launch.Bus().Fire(ShowRewardAfterInter{.count = 3, .show = show}); }},
        {"rate us", [&](bool show) { launch.Bus().Fire(OpenRateUs{.show = show}); }},
    };
    for (const auto& [name, show] : blockers) {
        SCOPED_TRACE(name);
        // Clears what the start or the previous round left behind, such as the "pause" and
        // "resume" of opening and closing the panel.
        Heard();
        launch.InFrame([&] { show(true); });
        launch.Press(SettingsRoot);
        EXPECT_FALSE(Shown(SettingsView));
        EXPECT_EQ(Heard(), std::vector<std::string>{"pause"}) << "the screen's own pause, and nothing from the panel";

        // Hiding the view has to free the button again. The panel is then closed for the next
        // round, where an open one would be toggled shut by the press and the hidden-view check
        // would prove nothing.
        launch.InFrame([&] { show(false); });
        ASSERT_TRUE(launch.Press(SettingsRoot));
        EXPECT_TRUE(Shown(SettingsView));
        ASSERT_TRUE(launch.Press(std::string(Panel) + "Close"));
    }
}

TEST_F(StageScene, VibrationSwitchShowsAndStoresItsState) {
    StartStage();
    ASSERT_TRUE(launch.Press(SettingsRoot));
    const std::string on = std::string(Panel) + "HapticOn";
    const std::string off = std::string(Panel) + "HapticOff";
    // With nothing stored vibration is on, and the switch offers to turn it off.
    EXPECT_FALSE(Shown(on));
    EXPECT_TRUE(Shown(off));

    ASSERT_TRUE(launch.Press(off));
    // The stored number is the reverse of the switch: 1 means vibration is off, 0 means it is on.
    // The default of -1 tells a missing key from both.
    EXPECT_EQ(saves.GetInt("Haptic", -1), 1);
    EXPECT_FALSE(SettingsHandler::IsHaptic(saves));
    EXPECT_TRUE(Shown(on));
    EXPECT_FALSE(Shown(off));
    EXPECT_TRUE(Shown(SettingsView)) << "a tap on the switch leaves the panel open";

    ASSERT_TRUE(launch.Press(on));
    EXPECT_EQ(saves.GetInt("Haptic", -1), 0);
    EXPECT_TRUE(SettingsHandler::IsHaptic(saves));
    EXPECT_FALSE(Shown(on));
    EXPECT_TRUE(Shown(off));
}

TEST_F(StageScene, HomeAndRestartLeaveTheStageAndStopItsTweens) {
    struct Case {
        const char* button;
        int loads;
    };
    for (const Case& c : {Case{"Home", 1}, Case{"Restart", StageIndex}}) {
        SCOPED_TRACE(c.button);
        // The Home round ends in scene 1, so the Restart round must load the stage again, with a
        // new probe attached before its first frames.
        if (launch.ActiveIndex() != StageIndex) {
            launch.InFrame([&] { launch.engine.LoadScene(StageIndex); });
            AttachProbe();
            launch.Frames(2);
        }
        StartStage();
        ASSERT_TRUE(launch.Press(SettingsRoot));
        // A tween still running at the press gives the count below something to drop from.
        Transform& spinner = launch.ActiveScene().CreateGameObject("Spinner").GetTransform();
        Tweens::Scale(launch.engine, spinner, 2.0f, 10.0f);
        Heard();

        // Starts at -1 so that a failed press, whose assert returns only from the lambda, cannot
        // pass for zero tweens.
        int tweensLeft = -1;
        launch.InFrame([&] {
            // Pressed directly on the UI system so the count can be read in the same callback,
            // before later frames could start other tweens.
            ASSERT_TRUE(launch.engine.GetSystem<UiSystem>()->PressButton(std::string(Panel) + c.button));
            tweensLeft = TweenManager::Of(launch.engine).ActiveCount();
        });
        // The comparison is exact: the save is dropped before the loss is reported, and a "resume"
        // on the way out would fail it.
        EXPECT_EQ(Heard(), (std::vector<std::string>{"drop save", "lose leave"}));
        EXPECT_EQ(tweensLeft, 0);
        EXPECT_EQ(launch.ActiveIndex(), c.loads);
        EXPECT_EQ(launch.engine.ScenesVisited().back(), c.loads);
    }
}

TEST(SettingsHaptic, ReadsAndWritesTheStoredSwitch) {
    struct Case {
        std::optional<int> stored;
        bool isHaptic;
    };
    // Only a stored 1 switches vibration off. A missing value, 0, 2 and -1 all read as on.
    for (const Case& c : {Case{{}, true}, Case{0, true}, Case{1, false}, Case{2, true}, Case{-1, true}}) {
        MemoryPreferenceStore saves;
        if (c.stored) {
            saves.SetInt("Haptic", *c.stored);
        }
        // The -99 appears only in the failure message, where it marks the case with nothing
        // stored.
        EXPECT_EQ(SettingsHandler::IsHaptic(saves), c.isHaptic) << "stored " << c.stored.value_or(-99);
    }
    MemoryPreferenceStore saves;
    // One store takes all three writes, so the switch is seen changing in both directions: 1, then
    // 0, then 1 again.
    for (bool value : {false, true, false}) {
        SettingsHandler::SetIsHaptic(saves, value);
        EXPECT_EQ(saves.GetInt("Haptic", -1), value ? 0 : 1);
        EXPECT_EQ(SettingsHandler::IsHaptic(saves), value) << "a written value reads back unchanged";
    }
}

} // namespace
} // namespace holdout::flowtest
