/*
 * Runs the first stage's wave panel alone in a small in-memory scene and checks what the player
 * would read from it. The panel's JSON is cut out of the shipped scene file and wrapped in a
 * canvas; each test opens that scene through the fixture, fires signals on the bus and steps time,
 * then reads texts, alphas and the ring's fill back by object path. The launch is handed the
 * content and the preference store, so both must outlive it. Open() saves the extreme mode flag
 * before it starts the launch.
 */
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "app/GameComposition.h"
#include "engine/content/ContentFiles.h"
#include "engine/content/ContentJson.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/base/signals/FlowSignals.h"
#include "game/ui/WavesView.h"
#include "tests/game/flow/FlowTestSupport.h"

namespace holdout {
namespace {

using flowtest::Launch;

const std::string Panel = "Hud/Waves";

// The wave panel exactly as the first stage ships it.
std::string ShippedWavePanel() {
    const auto file = ResolveContentFolder({}) / "scenes" / "Stage1.json";
    std::ifstream in(file);
    std::stringstream text;
    // A file that cannot be opened leaves the text empty, and parsing empty text throws, so a
    // missing scene cannot pass for a panel without content.
    text << in.rdbuf();
    const Json scene = Json::parse(text.str());
    for (const Json& object : scene.at("objects")) {
        // The default lets objects without an id be passed over, where at() would throw.
        if (object.value("id", "") != "hudCanvas") {
            continue;
        }
        for (const Json& child : object.at("children")) {
            if (child.value("id", "") == "wavesView") {
                return child.dump();
            }
        }
    }
    throw std::runtime_error("no wavesView in the HUD canvas of " + file.string());
}

// One scene holding the shipped wave panel in a canvas, and only the services it asks for.
class PanelContent {
public:
    PanelContent() {
        ContentFiles files;
        // The shipped panel is spliced in as the canvas's child; the closing text then ends, in
        // turn, the children, the hud object, the object list and the scene.
        files.scenes.push_back({"content/scenes/Hud.json", R"({"name": "Hud", "objects": [
            {"id": "system", "name": "System", "components": [{"type": "MonoDI"}, {"type": "OtherUtils"}]},
            {"id": "hud", "name": "Hud", "components": [{"type": "RectTransform"}, {"type": "Canvas"}],
             "children": [)" + ShippedWavePanel() + "]}]}",
                                false});
        // Throwing on errors stops the fixture from being built, so no test body runs against a
        // scene that loaded with errors.
        const auto errors = _game.content.LoadFromMemory(files, _game.components, _game.assets);
        if (!errors.empty()) {
            throw std::runtime_error("content errors:\n" + FormatContentErrors(errors));
        }
    }
    ISceneSource& Scenes() { return _game.content; }

private:
    GameComposition _game;
};

class WavesViewTest : public ::testing::Test {
protected:
    // May be called again within a test: the new Launch is built before the assignment releases
    // the old one, and both use the same content and saves.
    void Open(bool extremeMode = false) {
        saves.SetInt("extremeMode", extremeMode ? 1 : 0);
        launch = std::make_unique<Launch>(content.Scenes(), saves);
        launch->engine.LoadScene(0);
        launch->Frames(1);
    }
    template <typename Signal> void Fire(Signal signal) { launch->Bus().Fire(std::move(signal)); }
    // Paths start with a slash because they are appended straight to Panel: "/NextWave/Count"
    // becomes "Hud/Waves/NextWave/Count".
    std::string Label(const std::string& path) { return launch->Object(Panel + path).GetComponent<Text>()->GetText(); }
    float Alpha(const std::string& path) { return launch->Object(Panel + path).GetComponent<CanvasGroup>()->Alpha(); }
    float Fill() { return launch->Object(Panel + "/NextWave/Ring").GetComponent<Image>()->FillAmount(); }
    // The wave and time blocks are told apart by activity, while the countdown and combat groups
    // are judged by alpha.
    bool Shown(const std::string& path) { return launch->Object(Panel + path).ActiveInHierarchy(); }

    // Members are destroyed in reverse order, so launch, declared last, goes before the content
    // and saves it was given.
    PanelContent content;
    MemoryPreferenceStore saves;
    std::unique_ptr<Launch> launch;
};

TEST_F(WavesViewTest, ACountdownOfThreeShowsThreeTwoOneASecondApartThenTheCombatPictureAgain) {
    Open();
    EXPECT_FLOAT_EQ(Alpha("/NextWave"), 0.0f) << "no countdown before the director asks";
    EXPECT_FLOAT_EQ(Alpha("/Combat"), 1.0f);

    // The checks fall in the middle of each second, away from a change of digit: 0.5 s reads 3,
    // 1.5 s reads 2, 2.5 s reads 1, and by 3.5 s the countdown is over.
    Fire(NextWaveCounter{.nextWaveTime = 3});
    launch->Seconds(0.5f);
    EXPECT_EQ(Label("/NextWave/Count"), "3");
    EXPECT_FLOAT_EQ(Alpha("/NextWave"), 1.0f);
    EXPECT_FLOAT_EQ(Alpha("/Combat"), 0.0f);
    // After 0.5 of 3 seconds the ring should be about 0.833 full; the 0.02 margin allows for about
    // 0.06 s of frame rounding.
    EXPECT_NEAR(Fill(), 1.0f - 0.5f / 3.0f, 0.02f) << "the ring empties over the whole countdown";
    launch->Seconds(1.0f);
    EXPECT_EQ(Label("/NextWave/Count"), "2");
    launch->Seconds(1.0f);
    EXPECT_EQ(Label("/NextWave/Count"), "1");
    EXPECT_FLOAT_EQ(Alpha("/NextWave"), 1.0f);

    launch->Seconds(1.0f);
    EXPECT_FLOAT_EQ(Alpha("/NextWave"), 0.0f);
    EXPECT_FLOAT_EQ(Alpha("/Combat"), 1.0f);
    EXPECT_FLOAT_EQ(Fill(), 1.0f) << "the ring is full again for the next countdown";
    EXPECT_FALSE(launch->ActiveScene().FindObjectOfType<WavesView>()->CountdownRunning());
}

TEST_F(WavesViewTest, APauseHoldsTheCountdownAndItsRing) {
    Open();
    Fire(NextWaveCounter{.nextWaveTime = 3});
    launch->Seconds(1.5f);
    ASSERT_EQ(Label("/NextWave/Count"), "2");
    const float fill = Fill();
    Fire(Pause{.value = true});
    // Five seconds is longer than the 1.5 s left, so a countdown that ignored the pause would have
    // ended by now.
    launch->Seconds(5.0f);
    EXPECT_EQ(Label("/NextWave/Count"), "2");
    EXPECT_FLOAT_EQ(Alpha("/NextWave"), 1.0f);
    EXPECT_FLOAT_EQ(Fill(), fill);

    Fire(Pause{.value = false});
    // The countdown has run 2.5 s after this step and 3.5 s after the next, with the paused
    // seconds left out.
    launch->Seconds(1.0f);
    EXPECT_EQ(Label("/NextWave/Count"), "1");
    launch->Seconds(1.0f);
    EXPECT_FLOAT_EQ(Alpha("/Combat"), 1.0f);
}

TEST_F(WavesViewTest, ANewCountdownReplacesTheRunningOne) {
    Open();
    Fire(NextWaveCounter{.nextWaveTime = 2});
    launch->Seconds(1.5f);
    ASSERT_EQ(Label("/NextWave/Count"), "1");
    // The first countdown has 0.5 s left here, so its end falls inside the steps below, where it
    // must not touch the new one.
    Fire(NextWaveCounter{.nextWaveTime = 3});
    launch->Seconds(0.5f);
    EXPECT_EQ(Label("/NextWave/Count"), "3");
    launch->Seconds(1.0f);
    EXPECT_EQ(Label("/NextWave/Count"), "2");
    EXPECT_FLOAT_EQ(Alpha("/NextWave"), 1.0f) << "the first countdown's end does not hide the second";
}

TEST_F(WavesViewTest, TheCaptionShowsTheWaveTextAndTheClockShowsMinutesAndSeconds) {
    struct Case {
        bool extremeMode;
    };
    for (const Case c : {Case{false}, Case{true}}) {
        SCOPED_TRACE(c.extremeMode ? "extreme" : "classic");
        Open(c.extremeMode);
        EXPECT_EQ(Shown("/WaveBlock"), !c.extremeMode);
        EXPECT_EQ(Shown("/TimeBlock"), c.extremeMode);

        // Both captions are checked in both modes, so the text of the hidden block must follow its
        // signal too.
        Fire(UpdateWave{.text = "0/10", .showWaveCounter = false});
        EXPECT_EQ(Label("/WaveBlock/Counter"), "0/10");
        Fire(UpdateWave{.text = "3/10", .showWaveCounter = true});
        EXPECT_EQ(Label("/WaveBlock/Counter"), "3/10");
        Fire(UpdateTime{.overallTime = 75});
        EXPECT_EQ(Label("/TimeBlock/Counter"), "01:15");
        // 3725 s is 62 * 60 + 5: the minutes run past 59 instead of turning into hours.
        Fire(UpdateTime{.overallTime = 3725});
        EXPECT_EQ(Label("/TimeBlock/Counter"), "62:05");
    }
}

} // namespace
} // namespace holdout
