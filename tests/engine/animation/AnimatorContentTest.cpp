/*
 * Loads small scenes and animator controllers from memory and checks the errors the content loader
 * reports. One group covers clip events, whose operation must be offered by a behaviour on the
 * same object as the Animator. The other covers mistakes inside the controller itself. Both go
 * through LoadUnit or Load, and the tests compare the file, object, component and field of each
 * error, because those tell a content author where to look.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/engine/animation/AnimatorTestSupport.h"

namespace holdout {
namespace {

using testing::ControllerFile;
using testing::OneLayer;

// The controller itself is valid, so whether it loads cleanly depends only on the components
// placed beside the Animator.
const std::string SwingWithHit =
    OneLayer(R"([{"name": "Swing", "length": 1, "events": [{"time": 0.5, "operation": "Hit"}]}])");

// A subclass that describes itself through its base, as zombie variants do.
class LoudProbe : public testing::EventProbe {
public:
    static void Describe(TypeBuilder<LoudProbe>& t) { t.Inherit<EventProbe>(); }
};

// GoogleTest builds a new fixture for each test, so every test starts with freshly filled
// registries. The probe types are registered next to the engine's own, since the scenes refer to
// them by name.
class AnimatorContentTest : public ::testing::Test {
protected:
    AnimatorContentTest() {
        RegisterEngineComponents(_components);
        testing::RegisterAnimationTestTypes(_components);
        _components.Register<LoudProbe>("LoudProbe");
        RegisterEngineAssets(_assets);
    }

    std::vector<ContentError> Load(const std::string& scene, const std::string& controller,
                                   const std::vector<std::string>& templates = {}) {
        // A new database for each load keeps one load's content and errors out of the next, which
        // matters to tests that load several times.
        ContentDatabase content;
        return content.LoadFromMemory(testing::MemoryContent(scene, templates, {ControllerFile(controller)}),
                                      _components, _assets);
    }
    // A scene with one object "unit" carrying an Animator on the test controller and `others`.
    std::vector<ContentError> LoadUnit(const std::string& controller, const std::string& others) {
        // The text of `others` is spliced in right after the Animator's entry in the component
        // list, so it has to begin with a comma, as in `, {"type": "Mover"}`.
        return Load(R"({"name": "T", "objects": [{"id": "unit", "name": "Unit", "components": [
                       {"type": "Animator", "fields": {"controller": "test.controller"}})" +
                        others + "]}]}",
                    controller);
    }

    ComponentRegistry _components;
    AssetRegistry _assets;
};

TEST_F(AnimatorContentTest, EventNoBehaviourOnTheObjectOffersIsAnError) {
    const auto errors = LoadUnit(SwingWithHit, R"(, {"type": "Mover"})");
    // An ASSERT rather than an EXPECT, because the lines below read errors[0].
    ASSERT_EQ(errors.size(), 1u) << FormatContentErrors(errors);
    EXPECT_EQ(errors[0].file, "content/scenes/Test.json");
    EXPECT_EQ(errors[0].object, "unit");
    EXPECT_EQ(errors[0].component, "Animator");
    EXPECT_EQ(errors[0].field, "controller");
    EXPECT_NE(errors[0].message.find("clip event 'Hit' of state 'Swing' (layer 'Base')"), std::string::npos)
        << errors[0].message;
    // The message also lists what the object's behaviours do offer, which is nothing for Mover.
    EXPECT_NE(errors[0].message.find("it has Mover (none)"), std::string::npos) << errors[0].message;

    // Any behaviour of the object may offer it, wherever it sits in the list, and a subclass offers what
    // its described base does.
    EXPECT_TRUE(LoadUnit(SwingWithHit, R"(, {"type": "Mover"}, {"type": "EventProbe"})").empty());
    EXPECT_TRUE(LoadUnit(SwingWithHit, R"(, {"type": "LoudProbe"})").empty());
}

TEST_F(AnimatorContentTest, EventInATemplateIsCheckedAgainstTheTemplatesObject) {
    const char* const Zombie = R"({"name": "Zombie", "object": {"components": [
        {"type": "Animator", "fields": {"controller": "test.controller"}}, {"type": "Mover"}]}})";
    // The scene only names the template, yet the error must point to the template's file and
    // object, where the fix belongs.
    const auto errors = Load(R"({"name": "T", "objects": [{"template": "Zombie"}]})", SwingWithHit, {Zombie});
    ASSERT_EQ(errors.size(), 1u) << FormatContentErrors(errors);
    EXPECT_EQ(errors[0].file, "content/templates/Zombie.json");
    EXPECT_EQ(errors[0].object, "Zombie");
    EXPECT_EQ(errors[0].field, "controller");
}

// Each row is a controller with one mistake: the field named and what the message says.
TEST_F(AnimatorContentTest, ControllerMistakesNameTheirField) {
    // One parameter of each of three types, so the rows can pair a condition or a speed with a
    // parameter of the wrong type.
    const std::string Parameters =
        R"([{"name": "Attack", "type": "Trigger"}, {"name": "Dead", "type": "Bool"}, {"name": "Run", "type": "Float"}])";
    const std::string TwoStates = R"([{"name": "Idle", "loop": true}, {"name": "Attack"}])";
    struct Case {
        std::string fields;
        const char* field;
        const char* says;
    };
    // Each row must be valid apart from its one mistake, since a second error would fail the count
    // below. Indices in the field paths start at zero, so of two states named Idle it is the
    // repeat, states[1], that is reported. In the late event row, 0.75 seconds falls beyond a clip
    // of 0.5 seconds.
    const Case cases[] = {
        {OneLayer(TwoStates, R"([{"from": "Idle", "to": "Attack", "conditions": [{"parameter": "Atack"}]}])",
                  Parameters),
         "layers[0].transitions[0].conditions[0].parameter", "no parameter named 'Atack' (did you mean 'Attack'?)"},
        {OneLayer(TwoStates, R"([{"from": "Idle", "to": "Atack", "conditions": [{"parameter": "Attack"}]}])",
                  Parameters),
         "layers[0].transitions[0].to", "no state named 'Atack'"},
        {OneLayer(TwoStates, R"([{"from": "Idle", "to": "Attack", "conditions": [
                                    {"parameter": "Dead", "mode": "Greater", "value": 1}]}])",
                  Parameters),
         "layers[0].transitions[0].conditions[0].mode", "Greater does not apply to Bool parameter 'Dead'"},
        {OneLayer(TwoStates, R"([{"from": "Idle", "to": "Attack"}])", Parameters), "layers[0].transitions[0]",
         "needs a condition or an exit time"},
        {OneLayer(TwoStates, R"([{"from": "Any", "to": "Attack", "exitTime": 1}])", Parameters),
         "layers[0].transitions[0]", "a transition from Any needs a condition"},
        {OneLayer(R"([{"name": "Idle", "speedParameter": "Dead"}])", "[]", Parameters),
         "layers[0].states[0].speedParameter", "is not a Float"},
        {OneLayer(R"([{"name": "Idle", "events": [{"time": 0.5, "seconds": 0.5, "operation": "Hit"}]}])"),
         "layers[0].states[0].events[0]", "either its normalised 'time' or its 'seconds'"},
        {OneLayer(R"([{"name": "Idle", "length": 0.5, "events": [{"seconds": 0.75, "operation": "Hit"}]}])"),
         "layers[0].states[0].events[0].seconds", "after the end of the 0.5 second clip"},
        {OneLayer(R"([{"name": "Idle"}, {"name": "Idle"}])"), "layers[0].states[1].name", "declared twice"},
        {OneLayer(R"([{"name": "Idle"}])", "[]", R"([{"name": "Dead", "type": "Bool", "default": 1}])"),
         "parameters[0].default", "true or false"},
    };
    for (const Case& c : cases) {
        // EventProbe offers Hit, so the rows with events do not also collect the missing operation
        // error.
        const auto errors = LoadUnit(c.fields, R"(, {"type": "EventProbe"})");
        // The field is printed because the loop alone would not show which row failed. A failure
        // here ends the test, so later rows are not tried.
        ASSERT_EQ(errors.size(), 1u) << c.field << "\n" << FormatContentErrors(errors);
        EXPECT_EQ(errors[0].file, "content/assets/test0.json");
        // The error names the controller asset and its file rather than the unit that uses it,
        // because the mistake is in the controller.
        EXPECT_EQ(errors[0].object, "test.controller");
        EXPECT_EQ(errors[0].component, "AnimatorController");
        EXPECT_EQ(errors[0].field, c.field);
        // Only a fragment of the message is matched, so the wording around it can change without
        // breaking the row.
        EXPECT_NE(errors[0].message.find(c.says), std::string::npos) << c.field << ": " << errors[0].message;
    }
}

} // namespace
} // namespace holdout
