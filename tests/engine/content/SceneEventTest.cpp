/*
 * Tests events whose calls are listed in content: each names an object by id, an operation and
 * perhaps an argument, and Invoke runs them in order. Trigger holds the event, Gate and Light
 * offer the operations, and both write what they receive into the CallLog they refer to. SceneWith
 * puts a given call list into a fixed scene. The plain tests invoke events that loaded well; those
 * on SceneEventErrors only load, and compare the reported errors; the final test checks that an
 * asset type cannot hold an event.
 */
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/content/AssetRegistry.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentDatabase.h"
#include "engine/content/SceneEvent.h"
#include "engine/core/Behaviour.h"
#include "tests/engine/content/SceneFixture.h"
#include "tests/support/LogCapture.h"

namespace holdout {
namespace {

// Every call that reaches a behaviour, in order, as "object.operation(argument)".
class CallLog : public Behaviour {
public:
    static void Describe(TypeBuilder<CallLog>& /*t*/) {}
    std::vector<std::string> calls;
};

// Offers one operation of every kind.
class Gate : public Behaviour {
public:
    static void Describe(TypeBuilder<Gate>& t) {
        t.Field("_log", &Gate::_log);
        // These names are what a call's "operation" key must match. The error test below expects
        // them listed in this order, so adding or moving one means updating that message.
        t.Operation("Open", &Gate::Open);
        t.Operation("Raise", &Gate::Raise);
        t.Operation("Slide", &Gate::Slide);
        t.Operation("Label", &Gate::Label);
        t.Operation("Jam", &Gate::Jam);
    }
    void Open() { Note("Open()"); }
    void Raise(int floors) { Note("Raise(" + std::to_string(floors) + ")"); }
    // to_string writes six decimals, so 2.5 becomes "2.500000" and the first four characters are
    // "2.50". Values of 10 or more would keep fewer decimals: 12.5 gives "12.5".
    void Slide(float metres) { Note("Slide(" + std::to_string(metres).substr(0, 4) + ")"); }
    void Label(std::string text) { Note("Label(" + text + ")"); }
    // Throws without calling Note, so a jammed call leaves no line in the log and does not raise
    // the count.
    void Jam() { throw std::runtime_error("the gate is jammed"); }

    int calls = 0;

private:
    void Note(const std::string& what) {
        // Counted before the log is looked at, so a Gate with no _log can still be checked through
        // calls, as the template test does.
        ++calls;
        if (_log) {
            _log->calls.push_back(GetGameObject().Name() + "." + what);
        }
    }
    Ref<CallLog> _log;
};

// A second behaviour offering "Open", so one call reaches both.
class Light : public Behaviour {
public:
    static void Describe(TypeBuilder<Light>& t) {
        t.Field("_log", &Light::_log);
        t.Operation("Open", &Light::Open);
    }
    void Open() {
        if (_log) {
            _log->calls.push_back(GetGameObject().Name() + ".Light.Open()");
        }
    }

private:
    Ref<CallLog> _log;
};

// Holds the event under test.
class Trigger : public Behaviour {
public:
    // As a member, Describe can name the private _onFire, which the tests reach only through
    // OnFire.
    static void Describe(TypeBuilder<Trigger>& t) { t.Field("_onFire", &Trigger::_onFire); }
    const SceneEvent& OnFire() const { return _onFire; }

private:
    SceneEvent _onFire;
};

void RegisterTypes(ComponentRegistry& registry) {
    registry.Register<CallLog>("CallLog");
    registry.Register<Gate>("Gate");
    registry.Register<Light>("Light");
    registry.Register<Trigger>("Trigger");
}

// A scene with a log, two gates (the second also a light) and a trigger whose event is `calls`.
std::string SceneWith(const std::string& calls) {
    // The calls text is pasted in as the value of _onFire, so it must be a complete JSON value,
    // though not always a valid event: the error tests pass broken ones. South has its Gate before
    // its Light, which fixes the order of their log lines. Plain has no behaviours, for the case
    // in which nothing can be called.
    return R"({"name": "T", "objects": [
        {"id": "log", "name": "Log", "components": [{"type": "CallLog"}]},
        {"id": "north", "name": "North", "components": [{"type": "Gate", "fields": {"_log": "log"}}]},
        {"id": "south", "name": "South", "components": [
            {"type": "Gate", "fields": {"_log": "log"}}, {"type": "Light", "fields": {"_log": "log"}}]},
        {"id": "plain", "name": "Plain"},
        {"id": "trigger", "name": "Trigger", "components": [{"type": "Trigger", "fields": {"_onFire": )" +
           calls + R"(}}]}]})";
}

TEST(SceneEvent, CallsRunInOrderWithTheirArguments) {
    // Slide gets 4 as well as 2.5 because a float operation also accepts a whole number. Open
    // takes nothing, so its calls have no argument key.
    testing::SceneFixture f(SceneWith(R"([
        {"object": "north", "operation": "Open"},
        {"object": "north", "operation": "Raise", "argument": 3},
        {"object": "north", "operation": "Slide", "argument": 2.5},
        {"object": "north", "operation": "Slide", "argument": 4},
        {"object": "north", "operation": "Label", "argument": "Exit"},
        {"object": "south", "operation": "Open"}])"),
                            {.components = RegisterTypes});
    f.Get<Trigger>("Trigger").OnFire().Invoke();
    EXPECT_EQ(f.Get<CallLog>("Log").calls,
              (std::vector<std::string>{"North.Open()", "North.Raise(3)", "North.Slide(2.50)", "North.Slide(4.00)",
                                        "North.Label(Exit)", "South.Open()", "South.Light.Open()"}))
        << "every behaviour offering the operation is called, in component order";
}

TEST(SceneEvent, AnEmptyOrMissingEventDoesNothing) {
    for (const char* calls : {"[]", "null"}) {
        testing::SceneFixture f(SceneWith(calls), {.components = RegisterTypes});
        EXPECT_TRUE(f.Get<Trigger>("Trigger").OnFire().IsEmpty()) << calls;
        f.Get<Trigger>("Trigger").OnFire().Invoke();
        EXPECT_TRUE(f.Get<CallLog>("Log").calls.empty()) << calls;
    }
}

TEST(SceneEvent, AFailingCallIsLoggedAndTheRestStillRun) {
    testing::SceneFixture f(SceneWith(R"([
        {"object": "north", "operation": "Jam"}, {"object": "north", "operation": "Open"}])"),
                            {.components = RegisterTypes});
    // Must be in place before Invoke, since the failure is reported in the log and not thrown to
    // the caller.
    testing::LogCapture log;
    f.Get<Trigger>("Trigger").OnFire().Invoke();
    EXPECT_EQ(f.Get<CallLog>("Log").calls, std::vector<std::string>{"North.Open()"});
    EXPECT_TRUE(log.Contains("the gate is jammed")) << log.Text();
    EXPECT_TRUE(log.Contains("'Jam'")) << log.Text();
}

TEST(SceneEvent, ADestroyedTargetIsPassedOver) {
    testing::SceneFixture f(SceneWith(R"([
        {"object": "north", "operation": "Open"}, {"object": "south", "operation": "Open"}])"),
                            {.components = RegisterTypes});
    f.GetScene().Destroy(f.Find("North"));
    // The step lets the destruction take effect; the ASSERT then makes sure North is gone before
    // the event is fired.
    f.Step();
    ASSERT_EQ(f.TryFind("North"), nullptr);
    f.Get<Trigger>("Trigger").OnFire().Invoke();
    EXPECT_EQ(f.Get<CallLog>("Log").calls, (std::vector<std::string>{"South.Open()", "South.Light.Open()"}));
}

TEST(SceneEvent, EachTemplateInstanceCallsItsOwnObjects) {
    // The Gate here is given no _log, so hits are read from its own calls counter. Every copy of
    // the door has a child with the id "leaf", and an event must find the one in its own copy.
    const std::string door = R"({"name": "Door", "object": {"name": "Door", "components": [
        {"type": "Trigger", "fields": {"_onFire": [{"object": "leaf", "operation": "Label", "argument": "hit"}]}}],
        "children": [{"id": "leaf", "name": "Leaf", "components": [{"type": "Gate"}]}]}})";
    testing::SceneFixture f(R"({"name": "T", "objects": []})", {.components = RegisterTypes, .templates = {door}});
    GameObject& first = f.Instantiate("Door");
    GameObject& second = f.Instantiate("Door");
    first.GetComponent<Trigger>()->OnFire().Invoke();
    EXPECT_EQ(first.GetComponentInChildren<Gate>()->calls, 1);
    EXPECT_EQ(second.GetComponentInChildren<Gate>()->calls, 0);
}

// Test fixture for content that must fail to load. The registries are filled once per test and
// serve every Load in it.
class SceneEventErrors : public ::testing::Test {
protected:
    SceneEventErrors() { RegisterTypes(_components); }

    std::vector<ContentError> Load(const std::string& calls) {
        ContentDatabase content;
        return content.LoadFromMemory(testing::MemoryContent(SceneWith(calls)), _components, _assets);
    }

    ComponentRegistry _components;
    AssetRegistry _assets;
};

// One row per mistake: the field path reported and a part of the message.
TEST_F(SceneEventErrors, MistakesNameTheFileObjectComponentAndCall) {
    struct Case {
        const char* calls;
        const char* field;
        const char* message;
    };
    // The rows go from wrong shapes, through missing, empty and unknown keys, to names that match
    // nothing and arguments of the wrong type. 1.5 is a number but not a whole one, so Raise
    // refuses it. In the last row only the second call is wrong, and the path must say _onFire[1].
    const Case cases[] = {
        {R"({"object": "north"})", "_onFire", "expected a list of calls"},
        {R"(["north.Open"])", "_onFire[0]", "expected a call"},
        {R"([{"operation": "Open"}])", "_onFire[0].object", "required key is missing"},
        {R"([{"object": "north"}])", "_onFire[0].operation", "required key is missing"},
        {R"([{"object": "north", "operation": ""}])", "_onFire[0].operation", "non-empty string"},
        {R"([{"object": "north", "operation": "Open", "when": 2}])", "_onFire[0].when", "no such key"},
        {R"([{"object": "north", "operation": "Raise", "argument": true}])", "_onFire[0].argument",
         "expected a number or a string"},
        {R"([{"object": "nowhere", "operation": "Open"}])", "_onFire[0].object", "no object with id 'nowhere'"},
        {R"([{"object": "north", "operation": "Close"}])", "_onFire[0].operation",
         "no behaviour on object 'north' offers the operation 'Close'; it has Gate (Open, Raise, Slide, Label, Jam)"},
        {R"([{"object": "plain", "operation": "Open"}])", "_onFire[0].operation", "it has no behaviours"},
        {R"([{"object": "north", "operation": "Raise"}])", "_onFire[0].argument",
         "takes a whole number, and the call gives none"},
        {R"([{"object": "north", "operation": "Raise", "argument": 1.5}])", "_onFire[0].argument",
         "takes a whole number, and the call gives something else"},
        {R"([{"object": "north", "operation": "Label", "argument": 7}])", "_onFire[0].argument", "takes a string"},
        {R"([{"object": "north", "operation": "Slide", "argument": "far"}])", "_onFire[0].argument", "takes a number"},
        {R"([{"object": "north", "operation": "Open", "argument": 1}])", "_onFire[0].argument",
         "takes nothing, and the call gives something else"},
        {R"([{"object": "north", "operation": "Open"}, {"object": "ghost", "operation": "Open"}])", "_onFire[1].object",
         "no object with id 'ghost'"},
    };
    for (const Case& c : cases) {
        const auto errors = Load(c.calls);
        // Exactly one error is expected for each row, so one mistake must not set off others.
        // ASSERT also guards the use of errors[0] below.
        ASSERT_EQ(errors.size(), 1u) << c.calls << "\n" << FormatContentErrors(errors);
        EXPECT_EQ(errors[0].file, "content/scenes/Test.json") << c.calls;
        // The object and component named are those that hold the event, not the target of the
        // call.
        EXPECT_EQ(errors[0].object, "trigger") << c.calls;
        EXPECT_EQ(errors[0].component, "Trigger") << c.calls;
        EXPECT_EQ(errors[0].field, c.field) << c.calls;
        EXPECT_NE(errors[0].message.find(c.message), std::string::npos) << c.calls << "\n" << errors[0].message;
    }
}

TEST_F(SceneEventErrors, AnErrorInATemplateNamesTheTemplatesFile) {
    const std::string broken = R"({"name": "Door", "object": {"name": "Door", "components": [
        {"type": "Trigger", "fields": {"_onFire": [{"object": "leaf", "operation": "Shut"}]}}],
        "children": [{"id": "leaf", "name": "Leaf", "components": [{"type": "Gate"}]}]}})";
    ContentDatabase content;
    const auto errors = content.LoadFromMemory(
        testing::MemoryContent(R"({"name": "T", "objects": [{"template": "Door"}]})", {broken}), _components, _assets);
    // The scene uses the broken template too, yet the first error must name the template's file.
    // How many errors follow is left open.
    ASSERT_FALSE(errors.empty());
    EXPECT_EQ(errors[0].file, "content/templates/Door.json");
    EXPECT_EQ(errors[0].field, "_onFire[0].operation");
    EXPECT_NE(errors[0].message.find("'Shut'"), std::string::npos) << errors[0].message;
}

struct EventAsset {
    SceneEvent onLoad;
    // The same kind of field is accepted on Trigger, so it is the asset registry that refuses it.
    static void Describe(TypeBuilder<EventAsset>& t) { t.Field("onLoad", &EventAsset::onLoad); }
};

TEST(SceneEventInAssets, IsRefusedAtRegistrationBecauseAssetsHaveNoObjects) {
    AssetRegistry assets;
    EXPECT_THROW(assets.Register<EventAsset>("EventAsset"), std::logic_error);
}

} // namespace
} // namespace holdout
