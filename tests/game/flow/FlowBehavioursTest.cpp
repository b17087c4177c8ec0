/*
 * Runs the start menu, the time scaler and the consent canvas in tiny scenes written as JSON text.
 * OneScene turns the text into a scene source, and a Launch then loads scene 0 from it and steps
 * frames at a fixed rate. The Launch keeps using both the source and the preference store, so each
 * test declares those two first and they are destroyed last. The test of refused values loads its
 * content directly, because OneScene throws on the errors that test wants to read.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/content/ContentDatabase.h"
#include "engine/content/ContentFiles.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "game/flow/StartMenu.h"
#include "game/flow/TimeScaler.h"
#include "game/ui/GDPRCanvas.h"
#include "tests/game/flow/FlowTestSupport.h"

namespace holdout::flowtest {
namespace {

// One scene from text, built with the game's real types.
class OneScene {
public:
    // Throws when the content has errors, so a mistake in a test's scene text ends that test here
    // and not in a later, less clear check.
    explicit OneScene(std::string sceneJson) {
        ContentFiles files;
        files.scenes.push_back({"content/scenes/Test.json", std::move(sceneJson), false});
        // A scene has to include this template before Launch::Bus() can be used on it, since the
        // bus is reached through the scene's MonoDI.
        files.templates.push_back({"content/templates/System.json",
                                   R"({"name": "System", "object": {"components": [
                                       {"type": "MonoDI"}, {"type": "SceneProgression"}]}})",
                                   false});
        const auto errors = _game.content.LoadFromMemory(files, _game.components, _game.assets);
        if (!errors.empty()) {
            throw std::runtime_error(FormatContentErrors(errors));
        }
    }
    ISceneSource& Scenes() { return _game.content; }

private:
    GameComposition _game;
};

// Has no behaviour of its own; it gives the signal subscription a component in the scene to belong
// to.
class Probe final : public Behaviour {};

TEST(StartMenuSquash, StartsOnceWhenTheSquashEnds) {
    OneScene content(R"({"name": "Test", "objects": [
        {"template": "System"},
        {"id": "view", "name": "Overlay", "active": false},
        {"id": "button", "name": "Squashed"},
        {"name": "StartMenu", "components": [{"type": "StartMenu", "fields": {
            "_view": "view", "_squashObject": "button",
            "_squashPunch": -0.15, "_squashSeconds": 0.25, "_squashVibrato": 4, "_squashElasticity": 0.5}}]}
    ]})");
    MemoryPreferenceStore saves;
    Launch launch(content.Scenes(), saves);
    launch.engine.LoadScene(0);
    int starts = 0;
    auto& probe = launch.ActiveScene().CreateGameObject("Probe").AddComponent<Probe>();
    launch.Bus().Sub<StartMenu::OnStartLevel>(probe, [&](StartMenu::OnStartLevel) { ++starts; });
    // The scene text has the overlay inactive, so finding it active after two frames shows that it
    // was switched on at run time.
    launch.Frames(2);
    ASSERT_TRUE(launch.Object("Overlay").ActiveSelf());

    // Each tap takes two frames, so both are over after about 0.07 s, well inside the 0.25 s
    // squash. The second one lands while the squash is playing and must not cause a second start.
    launch.Tap({270.0f, 480.0f});
    launch.Tap({270.0f, 480.0f});
    EXPECT_EQ(starts, 0) << "the squash plays first";
    EXPECT_TRUE(launch.Object("Overlay").ActiveSelf());

    // 0.35 s comes to 21 frames, which leaves a margin beyond the end of the squash.
    launch.Seconds(0.25f + 0.1f);
    EXPECT_EQ(starts, 1);
    EXPECT_FALSE(launch.Object("Overlay").ActiveSelf());
    EXPECT_FALSE(launch.Object("StartMenu").ActiveSelf());
    const Vec3 scale = launch.Object("Squashed").GetTransform().LocalScale();
    EXPECT_NEAR(scale.x, 1.0f, 1e-4f) << "the squash ends where it began";
}

// Each case breaks one field and leaves the others out, so the single error expected can only be
// about that field. The two vibrato cases cover a value that is too low and one that is not whole.
TEST(StartMenuSquash, OutOfRangeValuesAreRefusedNamingFileObjectAndField) {
    struct Case {
        const char* value;
        const char* field;
    };
    const std::vector<Case> cases{
        {R"("_squashPunch": -1.5)", "_squashPunch"},          {R"("_squashSeconds": 0)", "_squashSeconds"},
        {R"("_squashVibrato": 0)", "_squashVibrato"},         {R"("_squashVibrato": 2.5)", "_squashVibrato"},
        {R"("_squashElasticity": 1.2)", "_squashElasticity"},
    };
    GameComposition game;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        ContentFiles files;
        files.scenes.push_back({"content/scenes/Test.json",
                                std::string(R"({"name": "Test", "objects": [{"id": "start", "name": "StartMenu",
                                    "components": [{"type": "StartMenu", "fields": {)") +
                                    c.value + "}}]}]}",
                                false});
        // A new database for each case keeps the scene of one case from meeting that of the next
        // under the same file name.
        ContentDatabase content;
        const auto errors = content.LoadFromMemory(files, game.components, game.assets);
        // Has to be an ASSERT, because the lines below index errors[0]. The object is reported by
        // its id, "start", and not by its name.
        ASSERT_EQ(errors.size(), 1u) << FormatContentErrors(errors);
        EXPECT_EQ(errors[0].file, "content/scenes/Test.json");
        EXPECT_EQ(errors[0].object, "start");
        EXPECT_EQ(errors[0].component, "StartMenu");
        EXPECT_EQ(errors[0].field, c.field);
    }
}

TEST(TimeScaler, SetsTheGlobalTimeScaleOnWakeAndOnChange) {
    OneScene content(R"({"name": "Test", "objects": [
        {"name": "Tools", "components": [{"type": "TimeScaler", "fields": {"timeScale": 0.5}}]}
    ]})");
    MemoryPreferenceStore saves;
    Launch launch(content.Scenes(), saves);
    launch.engine.LoadScene(0);
    // No frame has been stepped yet, so the scale must already be set while the scene loads.
    EXPECT_FLOAT_EQ(launch.engine.GetTime().TimeScale(), 0.5f);

    launch.Object("Tools").GetComponent<TimeScaler>()->SetTimeScale(3.0f);
    EXPECT_FLOAT_EQ(launch.engine.GetTime().TimeScale(), 3.0f);
}

TEST(GDPRCanvas, ShowRebindsAcceptAndHideCallsBackOnceFaded) {
    OneScene content(R"({"name": "Test", "objects": [
        {"id": "canvas", "name": "Consent", "components": [
            {"type": "Canvas"},
            {"type": "GDPRCanvas", "fields": {"_container": "container", "_accept": "accept"}}],
         "children": [
            {"id": "container", "name": "Container", "components": [{"type": "CanvasGroup", "fields": {"alpha": 0}}],
             "children": [{"id": "accept", "name": "Accept", "components": [{"type": "Image"}, {"type": "Button"}]}]}]}
    ]})");
    MemoryPreferenceStore saves;
    Launch launch(content.Scenes(), saves);
    launch.engine.LoadScene(0);
    launch.Frames(1);
    auto& consent = *launch.Object("Consent").GetComponent<GDPRCanvas>();
    const CanvasGroup& group = *launch.Object("Consent/Container").GetComponent<CanvasGroup>();

    std::vector<std::string> calls;
    // Both calls come before the next frame, so the second arrives when the first fade has hardly
    // begun.
    consent.ShowContainer([&] { calls.push_back("first"); });
    consent.ShowContainer([&] { calls.push_back("second"); });
    // Six frames catch the fade part way; the nine that follow bring the total to 0.25 s, by which
    // time it must be complete. Hiding is checked below with the same two steps.
    launch.Seconds(0.1f);
    EXPECT_GT(group.Alpha(), 0.0f);
    EXPECT_LT(group.Alpha(), 1.0f);
    launch.Seconds(0.15f);
    EXPECT_FLOAT_EQ(group.Alpha(), 1.0f);
    ASSERT_TRUE(launch.Press("Consent/Container/Accept"));
    EXPECT_EQ(calls, std::vector<std::string>{"second"}) << "showing again replaces what Accept does";

    consent.HideContainer([&] { calls.push_back("hidden"); });
    launch.Seconds(0.1f);
    EXPECT_EQ(calls.size(), 1u) << "not before the fade ends";
    launch.Seconds(0.15f);
    EXPECT_EQ(calls, (std::vector<std::string>{"second", "hidden"}));
    EXPECT_FLOAT_EQ(group.Alpha(), 0.0f);
}

} // namespace
} // namespace holdout::flowtest
