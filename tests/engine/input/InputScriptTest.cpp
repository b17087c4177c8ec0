/*
 * Checks the whole life of an input script: JSON text turned into a list of actions, the list
 * written back to JSON, files loaded from disk, and playback into an Input. Parsing returns either
 * a script or a list of error messages, and the tests pin both the exact wording and the file,
 * index and field each message names. The playback tests share a fixture whose Start builds a
 * source around a script and hooks recording sinks to it. Its Step then runs one frame, and the
 * tests read the result from the Input and from the recorded calls.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/input/ScriptedInputSource.h"
#include "tests/support/LogCapture.h"

namespace holdout {
namespace {

using nlohmann::json;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using testing::LogCapture;

// json::parse throws on text that is not JSON, so a typo in a test's own text surfaces as an
// exception and not as an entry in errors. The label passed here is the prefix that the expected
// messages carry.
InputScriptParse ParseText(std::string_view text) {
    return InputScript::Parse(json::parse(text), "input.json");
}

// ---- parsing ----

TEST(InputScriptParseTest, ReadsEveryKindOfActionInFileOrder) {
    // The times are deliberately out of order, since parsing keeps file order and sorting shows
    // only in playback. Frame 31.0 is accepted because its value is whole, while 1.5 is rejected
    // further down.
    const InputScriptParse parsed = ParseText(R"({"actions": [
        {"time": 2.5, "joystick": [0.5, -1]},
        {"time": 0, "pointer": "down", "position": [10, 20.5]},
        {"frame": 30, "pointer": "move", "position": [11, 21]},
        {"frame": 31.0, "pointer": "up", "position": [12, 22]},
        {"time": 1, "tap": [270, 480]},
        {"time": 1.25, "key": "J", "action": "press"},
        {"time": 1.5, "key": "LeftShift", "action": "down"},
        {"time": 1.75, "key": "0", "action": "up"},
        {"time": 3, "button": "Canvas/Panel/Play"}
    ]})");
    // This has to be an ASSERT: parsed.script is an optional that is dereferenced below, which is
    // undefined when parsing failed.
    ASSERT_TRUE(parsed) << ::testing::PrintToString(parsed.errors);
    EXPECT_THAT(parsed.errors, IsEmpty());
    const std::vector<InputAction> expected = {
        {ScriptTime::At(2.5), JoystickInput{{0.5f, -1.0f}}},
        {ScriptTime::At(0.0), PointerInput{PointerAction::Down, {10.0f, 20.5f}}},
        {ScriptTime::AtFrame(30), PointerInput{PointerAction::Move, {11.0f, 21.0f}}},
        {ScriptTime::AtFrame(31), PointerInput{PointerAction::Up, {12.0f, 22.0f}}},
        {ScriptTime::At(1.0), TapInput{{270.0f, 480.0f}}},
        {ScriptTime::At(1.25), KeyInput{Key::J, KeyAction::Press}},
        {ScriptTime::At(1.5), KeyInput{Key::LeftShift, KeyAction::Down}},
        {ScriptTime::At(1.75), KeyInput{Key::Digit0, KeyAction::Up}},
        {ScriptTime::At(3.0), ButtonInput{"Canvas/Panel/Play"}},
    };
    // Vector equality covers the number of actions, their order, whether each is timed by seconds
    // or by frame, and the payload.
    EXPECT_TRUE(parsed.script->Actions() == expected);
}

// A list with nothing in it still yields a script. That differs from a document with no list at
// all, which is rejected with "actions: missing".
TEST(InputScriptParseTest, AnEmptyListIsAScript) {
    const InputScriptParse parsed = ParseText(R"({"actions": []})");
    ASSERT_TRUE(parsed);
    EXPECT_TRUE(parsed.script->Empty());
}

// Indexes in messages count from zero, so the fourth action is actions[3]. One bad action is
// enough to withhold the script, even though the three before it are good.
TEST(InputScriptParseTest, ErrorNamesFileActionAndField) {
    const InputScriptParse parsed = ParseText(R"({"actions": [
        {"time": 0, "tap": [1, 1]}, {"time": 0, "tap": [1, 1]}, {"time": 0, "tap": [1, 1]},
        {"time": 1, "key": "Foo", "action": "press"}
    ]})");
    EXPECT_FALSE(parsed);
    EXPECT_EQ(parsed.script, std::nullopt);
    EXPECT_THAT(parsed.errors, ElementsAre("input.json: actions[3].key: unknown key 'Foo'"));
}

// The json member is either a whole document or a single action to be wrapped in one, depending on
// which table the row sits in. The error member need only occur somewhere within the message.
struct BadScript {
    const char* json;
    const char* error;
};

// Some rows test number limits. 18446744073709551615 is the largest unsigned 64-bit value and does
// not fit a signed frame index. 1e300 is a valid double but far beyond the range of a float, so it
// is refused with the same message as a coordinate that is not a number.
TEST(InputScriptParseTest, RejectsMalformedScriptsWithOneClearError) {
    const std::vector<BadScript> documents = {
        {R"([])", "input.json: expected an object with an \"actions\" list"},
        {R"({})", "input.json: actions: missing"},
        {R"({"actions": {"time": 1}})", "input.json: actions: expected a list"},
    };
    // Each bad action goes second, after a good one, so the index in the message is checked too.
    const std::vector<BadScript> actions = {
        {R"(7)", "actions[1]: expected an object"},
        {R"({"tap": [1, 2]})", "actions[1]: missing 'time' (seconds) or 'frame'"},
        {R"({"time": 1, "frame": 2, "tap": [1, 2]})", "actions[1]: give either 'time' or 'frame', not both"},
        {R"({"time": -0.5, "tap": [1, 2]})", "actions[1].time: must not be negative (got -0.5)"},
        {R"({"time": "1", "tap": [1, 2]})", "actions[1].time: expected a number of seconds"},
        {R"({"time": true, "tap": [1, 2]})", "actions[1].time: expected a number of seconds"},
        {R"({"time": null, "tap": [1, 2]})", "actions[1].time: expected a number of seconds"},
        {R"({"frame": -3, "tap": [1, 2]})", "actions[1].frame: must not be negative (got -3)"},
        {R"({"frame": 1.5, "tap": [1, 2]})", "actions[1].frame: expected a whole frame index"},
        {R"({"frame": "30", "tap": [1, 2]})", "actions[1].frame: expected a whole frame index"},
        {R"({"frame": 18446744073709551615, "tap": [1, 2]})", "actions[1].frame: too large"},
        {R"({"time": 1})", "actions[1]: no action (expected one of joystick, pointer, tap, key, button)"},
        {R"({"time": 1, "jump": true})", "actions[1].jump: unknown action kind"},
        {R"({"time": 1, "tap": [1, 2], "key": "J", "action": "press"})", "actions[1]: more than one action kind"},
        {R"({"time": 1, "tap": [1, 2], "position": [1, 2]})", "actions[1].position: not a field of a 'tap' action"},
        {R"({"time": 1, "joystick": [0.5]})", "actions[1].joystick: expected two numbers [x, y]"},
        {R"({"time": 1, "joystick": "up"})", "actions[1].joystick: expected two numbers [x, y]"},
        {R"({"time": 1, "tap": [1, 2, 3]})", "actions[1].tap: expected two numbers [x, y]"},
        {R"({"time": 1, "tap": ["1", 2]})", "actions[1].tap: expected two numbers [x, y]"},
        {R"({"time": 1, "tap": [1, null]})", "actions[1].tap: expected two numbers [x, y]"},
        {R"({"time": 1, "tap": {"x": 1, "y": 2}})", "actions[1].tap: expected two numbers [x, y]"},
        {R"({"time": 1, "tap": [1e300, 2]})", "actions[1].tap: expected two numbers [x, y]"},
        {R"({"time": 1, "pointer": "drag", "position": [1, 2]})",
         "actions[1].pointer: unknown pointer action 'drag' (expected down, move or up)"},
        {R"({"time": 1, "pointer": 1, "position": [1, 2]})", "actions[1].pointer: expected \"down\""},
        {R"({"time": 1, "pointer": "down"})", "actions[1].position: missing"},
        {R"({"time": 1, "pointer": "down", "position": [1]})", "actions[1].position: expected two numbers [x, y]"},
        {R"({"time": 1, "key": "j", "action": "press"})", "actions[1].key: unknown key 'j'"},
        {R"({"time": 1, "key": "Alpha1", "action": "press"})", "actions[1].key: unknown key 'Alpha1'"},
        {R"({"time": 1, "key": 74, "action": "press"})", "actions[1].key: expected a key name"},
        {R"({"time": 1, "key": "J"})", "actions[1].action: missing (down, up or press)"},
        {R"({"time": 1, "key": "J", "action": "hold"})",
         "actions[1].action: unknown key action 'hold' (expected down, up or press)"},
        {R"({"time": 1, "key": "J", "action": true})", "actions[1].action: expected \"down\", \"up\" or \"press\""},
        {R"({"time": 1, "button": ""})", "actions[1].button: expected a non-empty object path"},
        {R"({"time": 1, "button": ["Canvas", "Play"]})", "actions[1].button: expected a non-empty object path"},
    };
    // An ASSERT that fails inside this lambda returns from the lambda only, so the remaining rows
    // still run. It also guards errors[0] below against an empty list.
    const auto check = [](const std::string& text, const char* error) {
        const InputScriptParse parsed = ParseText(text);
        EXPECT_FALSE(parsed) << text;
        EXPECT_EQ(parsed.script, std::nullopt) << text;
        ASSERT_EQ(parsed.errors.size(), 1u) << text << "\n" << ::testing::PrintToString(parsed.errors);
        // Checked apart from the substring because the rows for single actions leave out the file
        // label.
        EXPECT_THAT(parsed.errors[0], ::testing::StartsWith("input.json: ")) << text;
        EXPECT_THAT(parsed.errors[0], HasSubstr(error)) << text;
    };
    for (const BadScript& bad : documents) {
        check(bad.json, bad.error);
    }
    for (const BadScript& bad : actions) {
        // Doubled braces are fmt's escape for literal ones, and the lone pair takes the row's
        // text. The row 7 becomes {"actions": [{"time": 0, "tap": [1, 1]}, 7]}.
        check(fmt::format(R"({{"actions": [{{"time": 0, "tap": [1, 1]}}, {}]}})", bad.json), bad.error);
    }
}

// Parsing carries on after an error, both within an action and on to the next. The first action
// gives three messages in the order time, key, action, the good one gives none, and the last gives
// one, so a script's mistakes can be fixed in one pass.
TEST(InputScriptParseTest, ReportsEveryBadActionAndEveryBadFieldOfOne) {
    const InputScriptParse parsed = ParseText(R"({"actions": [
        {"time": -1, "key": "Foo", "action": "hold"},
        {"time": 1, "tap": [1, 2]},
        {"time": 2, "button": 3}
    ]})");
    EXPECT_FALSE(parsed);
    EXPECT_THAT(parsed.errors, ElementsAre(HasSubstr("actions[0].time"), HasSubstr("actions[0].key"),
                                           HasSubstr("actions[0].action"), HasSubstr("actions[2].button")));
}

// ---- writing back ----

InputScript EveryKindOfAction() {
    // The values are picked to be hard to write back exactly. 1.0 / 3.0 has no finite decimal
    // form, 1e-7 is usually printed with an exponent, and frame 9,000,000,000 does not fit in 32
    // bits.
    InputScript script;
    script.Joystick(0.1, {0.7071068f, -0.3f})
        .Pointer(1.0 / 3.0, PointerAction::Down, {100.25f, 0.1f})
        .Pointer(0.4, PointerAction::Move, {101.0f, 2.0f})
        .Pointer(0.5, PointerAction::Up, {102.0f, 3.0f})
        .Tap(0.0, {270.0f, 480.0f})
        .Key(2.0, Key::F12, KeyAction::Press)
        .Key(2.0, Key::Digit7, KeyAction::Down)
        .Key(1e-7, Key::RightAlt, KeyAction::Up)
        .Button(12345.678, "Canvas/Panel/Play")
        // Out of range axes are kept as written; they are clamped only when played.
        .Joystick(3.0, {-2.0f, 5.0f})
        .Add({ScriptTime::AtFrame(0), TapInput{{1.0f, 2.0f}}})
        .Add({ScriptTime::AtFrame(9'000'000'000LL), KeyInput{Key::Space, KeyAction::Press}});
    return script;
}

// Goes from script to JSON and back twice, first on the JSON value in memory and then through
// printed text. The second trip also needs each number to survive being turned into digits.
TEST(InputScriptJsonTest, ParsingWhatWasWrittenGivesTheSameScript) {
    const InputScript script = EveryKindOfAction();
    const json written = script.ToJson();
    const InputScriptParse parsed = InputScript::Parse(written, "written");
    ASSERT_TRUE(parsed) << ::testing::PrintToString(parsed.errors);
    EXPECT_TRUE(*parsed.script == script) << written.dump(2);

    // Also through text, as a recorder would save it.
    const InputScriptParse reread = InputScript::Parse(json::parse(written.dump(2)), "written");
    ASSERT_TRUE(reread);
    EXPECT_TRUE(*reread.script == script);
}

// Widened to double, 0.7f is about 0.699999988, which does not equal the 0.7 parsed from text. The
// comparison therefore holds only if ToJson writes the short decimal that stands for the float,
// not the widened value.
TEST(InputScriptJsonTest, WritesTheFileFormWithFloatsAsWrittenByHand) {
    InputScript script;
    script.Joystick(0.5, {0.7f, -0.1f}).Key(1.0, Key::UpArrow, KeyAction::Down);
    script.Add({ScriptTime::AtFrame(12), PointerInput{PointerAction::Move, {3.5f, 4.0f}}});
    EXPECT_EQ(script.ToJson(), json::parse(R"({"actions": [
        {"time": 0.5, "joystick": [0.7, -0.1]},
        {"time": 1.0, "key": "UpArrow", "action": "down"},
        {"frame": 12, "pointer": "move", "position": [3.5, 4.0]}
    ]})"));
    // An empty script still writes its "actions" list. Without the list, Parse would refuse to
    // read the result back.
    EXPECT_EQ(InputScript().ToJson(), json::parse(R"({"actions": []})"));
}

// ---- files ----

class InputScriptFileTest : public ::testing::Test {
protected:
    // The process id and a random number together keep test processes running side by side, and
    // successive tests in one process, out of each other's folders.
    InputScriptFileTest()
        : _folder(std::filesystem::temp_directory_path() /
                  fmt::format("holdout-input-{}-{:08x}", ::getpid(), std::random_device{}())) {
        std::filesystem::create_directories(_folder);
    }
    // The overload taking an error_code reports a failed removal through that code. The other
    // overload would throw, and an exception leaving a destructor ends the program.
    ~InputScriptFileTest() override {
        std::error_code ignored;
        std::filesystem::remove_all(_folder, ignored);
    }

    // The stream is a temporary, destroyed at the end of its statement, which flushes and closes
    // the file before the path is handed back to be loaded.
    std::filesystem::path Write(std::string_view name, std::string_view text) {
        const std::filesystem::path file = _folder / name;
        std::ofstream(file, std::ios::binary) << text;
        return file;
    }

    std::filesystem::path _folder;
};

// Load accepts both comment styles, which json::parse refuses by default, so this text could not
// go through ParseText. The count of three also shows that the action following the block comment
// on the same line is kept.
TEST_F(InputScriptFileTest, LoadsAFileWithComments) {
    const auto file = Write("start.json", R"({
        // tap to start, then run up for two seconds
        "actions": [
            {"time": 0.5, "tap": [270, 480]},
            {"time": 1.0, "joystick": [0, 1]}, /* and stop */ {"time": 3.0, "joystick": [0, 0]}
        ]
    })");
    const InputScriptParse loaded = InputScript::Load(file);
    ASSERT_TRUE(loaded) << ::testing::PrintToString(loaded.errors);
    EXPECT_EQ(loaded.script->Actions().size(), 3u);
}

// Covers the three stages at which loading can fail: opening the file, reading it as JSON, and
// reading the JSON as a script. In each case the message starts from the full path, not just the
// file name.
TEST_F(InputScriptFileTest, ErrorsNameTheFile) {
    const auto bad = Write("bad.json", R"({"actions": [{"time": 1, "key": "Foo", "action": "press"}]})");
    EXPECT_THAT(InputScript::Load(bad).errors, ElementsAre(bad.string() + ": actions[0].key: unknown key 'Foo'"));

    const auto broken = Write("broken.json", R"({"actions": [)");
    EXPECT_THAT(InputScript::Load(broken).errors, ElementsAre(HasSubstr(broken.string() + ": not valid JSON")));

    const auto missing = _folder / "missing.json";
    const InputScriptParse loaded = InputScript::Load(missing);
    EXPECT_FALSE(loaded);
    EXPECT_THAT(loaded.errors, ElementsAre(missing.string() + ": cannot be opened"));
}

// ---- playback ----

// Frames at quarter seconds, so every moment is exact in binary.
class ScriptedInputSourceTest : public ::testing::Test {
protected:
    // Must come before the first Step, which uses _source unchecked. Each call replaces the
    // source, but _joystick and _buttons keep what earlier calls recorded.
    void Start(InputScript script) {
        _source = std::make_unique<ScriptedInputSource>(std::move(script));
        _source->SetJoystickSink([this](Vec2 axes, bool pressed) { _joystick.push_back({axes, pressed}); });
        _source->SetButtonSink([this](std::string_view path) {
            _buttons.emplace_back(path);
            // The returned bool tells the source whether a button was found. Refusing this one
            // path is what lets a test provoke the "no button at" warning.
            return path != "Canvas/Missing";
        });
    }
    // Runs one frame at frame index `frame`, at frame * 0.25 s unless told otherwise.
    void Step(long long frame, std::optional<double> time = std::nullopt) {
        // BeginFrame has to come before Feed. It ends the previous frame's press and release
        // edges, so calling it afterwards would wipe the ones Feed had just played.
        _input.BeginFrame();
        _source->Feed(_input, InputFrame{frame, time.value_or(static_cast<double>(frame) * 0.25)});
    }

    // One call to the joystick sink. The defaulted comparison lets a test match the whole recorded
    // sequence at once, so an extra call fails as surely as a wrong one.
    struct JoystickCall {
        Vec2 axes;
        bool pressed;
        friend bool operator==(const JoystickCall&, const JoystickCall&) = default;
    };

    Input _input;
    std::unique_ptr<ScriptedInputSource> _source;
    std::vector<JoystickCall> _joystick;
    std::vector<std::string> _buttons;
};

// With frames 0.25 s apart, 0.5 lands exactly on frame 2. 0.4999 has not come at frame 1 (0.25 s)
// and so also plays in frame 2, while 0.5000001 just misses frame 2 and waits for frame 3.
TEST_F(ScriptedInputSourceTest, AnActionFiresInTheFirstFrameAtOrPastItsMoment) {
    struct Case {
        ScriptTime when;
        long long firstFrame;
    };
    const std::vector<Case> cases = {
        {ScriptTime::At(0.0), 0},    {ScriptTime::At(0.5), 2},    {ScriptTime::At(0.5000001), 3},
        {ScriptTime::At(0.4999), 2}, {ScriptTime::AtFrame(0), 0}, {ScriptTime::AtFrame(3), 3},
        {ScriptTime::AtFrame(5), 6}, // frame 5 is skipped below, so the next one plays it
    };
    for (const Case& c : cases) {
        // A fresh Input is needed for each case. J is pressed and not released, and a key that is
        // already held gives no new down edge.
        _input = Input();
        Start(InputScript().Add({c.when, KeyInput{Key::J, KeyAction::Down}}));
        // Stays at -1 if the action does not fire at all, which then fails the comparison with
        // firstFrame.
        long long firedAt = -1;
        for (long long frame : {0, 1, 2, 3, 4, 6, 7}) {
            Step(frame);
            if (_input.GetKeyDown(Key::J)) {
                EXPECT_EQ(firedAt, -1) << "fired twice";
                firedAt = frame;
            }
        }
        EXPECT_EQ(firedAt, c.firstFrame) << "seconds " << c.when.seconds << " frame " << c.when.frame;
        EXPECT_TRUE(_source->Finished());
    }
}

// Passes times that do not follow from the frame index. Timing by frames at 0.25 s would put 10 s
// at frame 40, yet the key goes down in frame 2 because that frame's time has reached 10.0.
TEST_F(ScriptedInputSourceTest, TimeIsUnscaledTimeNotTheFrameCount) {
    Start(InputScript().Key(10.0, Key::J, KeyAction::Down));
    Step(0, 0.0);
    Step(1, 9.99);
    EXPECT_FALSE(_input.GetKey(Key::J));
    Step(2, 10.0);
    EXPECT_TRUE(_input.GetKeyDown(Key::J));
}

// Press and Tap are each one action in the script but two events in playback: down in the frame
// where they fall due, and up in the following one. A press is thus held for a frame that game
// code can observe.
TEST_F(ScriptedInputSourceTest, PressAndTapLetGoInTheNextFrame) {
    Start(InputScript().Key(0.0, Key::J, KeyAction::Press).Tap(0.0, {270.0f, 480.0f}));
    Step(0);
    EXPECT_TRUE(_input.GetKeyDown(Key::J));
    EXPECT_TRUE(_input.GetKey(Key::J));
    EXPECT_TRUE(_input.GetPointerDown());
    EXPECT_EQ(_input.PointerPosition(), Vec2(270.0f, 480.0f));
    // Both actions have been started, but their releases are still owed, so the script does not
    // count as finished yet.
    EXPECT_FALSE(_source->Finished());

    Step(1);
    EXPECT_TRUE(_input.GetKeyUp(Key::J));
    EXPECT_FALSE(_input.GetKey(Key::J));
    EXPECT_TRUE(_input.GetPointerUp());
    EXPECT_FALSE(_input.GetPointer());
    EXPECT_EQ(_input.PointerPosition(), Vec2(270.0f, 480.0f));
    EXPECT_TRUE(_source->Finished());

    Step(2);
    EXPECT_FALSE(_input.GetKeyUp(Key::J));
    EXPECT_FALSE(_input.GetPointerUp());
}

// In frame 1 the release owed by the first press must be played before the second press. The other
// way round, the second down would repeat a held key and give no edge, and the release would then
// leave J up.
TEST_F(ScriptedInputSourceTest, PressesInBackToBackFramesAreEachSeen) {
    Start(InputScript().Key(0.0, Key::J, KeyAction::Press).Key(0.25, Key::J, KeyAction::Press));
    Step(0);
    Step(1);
    // The first press lets go before the second goes down.
    EXPECT_TRUE(_input.GetKeyUp(Key::J));
    EXPECT_TRUE(_input.GetKeyDown(Key::J));
    EXPECT_TRUE(_input.GetKey(Key::J));
    Step(2);
    EXPECT_FALSE(_input.GetKey(Key::J));
}

// The order played is down at 0.1, the two moves at 0.15, then up at 0.2. In written order the up
// would come first and be ignored, leaving J held. The moves tie, so the later one in the script
// decides the final position.
TEST_F(ScriptedInputSourceTest, ActionsDueInOneFramePlayInTimeOrderKeepingScriptOrderForTies) {
    // Written out of order; played sorted, the key goes down then up within the one frame.
    Start(InputScript()
              .Key(0.2, Key::J, KeyAction::Up)
              .Key(0.1, Key::J, KeyAction::Down)
              .Pointer(0.15, PointerAction::Move, {1.0f, 1.0f})
              .Pointer(0.15, PointerAction::Move, {2.0f, 2.0f}));
    // A first frame at 1.0 s makes every action overdue at once, so only the order among them is
    // under test.
    Step(0, 1.0);
    EXPECT_TRUE(_input.GetKeyDown(Key::J));
    EXPECT_TRUE(_input.GetKeyUp(Key::J));
    EXPECT_FALSE(_input.GetKey(Key::J));
    EXPECT_EQ(_input.PointerPosition(), Vec2(2.0f, 2.0f));
}

// Frame 4 is at 1.0 s, so all three moves are due. Playing timed actions first and frame actions
// after them would end at (2, 2); ending at (3, 3) shows that the frame action kept its place in
// the middle.
TEST_F(ScriptedInputSourceTest, TimeAndFrameActionsDueTogetherInterleaveInScriptOrder) {
    InputScript script;
    script.Pointer(0.1, PointerAction::Move, {1.0f, 1.0f});
    script.Add({ScriptTime::AtFrame(1), PointerInput{PointerAction::Move, {2.0f, 2.0f}}});
    script.Pointer(0.2, PointerAction::Move, {3.0f, 3.0f});
    Start(std::move(script));
    Step(4);
    EXPECT_EQ(_input.PointerPosition(), Vec2(3.0f, 3.0f));
}

TEST_F(ScriptedInputSourceTest, PointerActionsDriveThePointer) {
    Start(InputScript()
              .Pointer(0.0, PointerAction::Down, {10.0f, 10.0f})
              .Pointer(0.25, PointerAction::Move, {20.0f, 15.0f})
              .Pointer(0.5, PointerAction::Up, {30.0f, 20.0f}));
    Step(0);
    EXPECT_TRUE(_input.GetPointerDown());
    Step(1);
    EXPECT_TRUE(_input.GetPointer());
    EXPECT_EQ(_input.PointerPosition(), Vec2(20.0f, 15.0f));
    Step(2);
    EXPECT_TRUE(_input.GetPointerUp());
    EXPECT_EQ(_input.PointerPosition(), Vec2(30.0f, 20.0f));
}

// Each axis is clamped by itself, so (3, -2) becomes (1, -1) and is not scaled to unit length. The
// pressed flag is true for a deflected stick and false for (0, 0), which is how a script lets go.
TEST_F(ScriptedInputSourceTest, JoystickSinkGetsClampedAxesOncePerAction) {
    Start(InputScript().Joystick(0.0, {0.5f, -0.25f}).Joystick(0.5, {3.0f, -2.0f}).Joystick(1.0, {0.0f, 0.0f}));
    Step(0);
    Step(1);
    // Held: no repeat while nothing changes.
    EXPECT_EQ(_joystick, (std::vector<JoystickCall>{{{0.5f, -0.25f}, true}}));
    Step(2);
    Step(3);
    Step(4);
    EXPECT_EQ(_joystick,
              (std::vector<JoystickCall>{{{0.5f, -0.25f}, true}, {{1.0f, -1.0f}, true}, {{0.0f, 0.0f}, false}}));
    EXPECT_TRUE(_source->Finished());
}

// The sink is called for the missing path as well, so both paths are recorded. The warning results
// from its answer, and the successful press in frame 0 logs nothing.
TEST_F(ScriptedInputSourceTest, ButtonsArePressedByPathAndAMissingOneIsLogged) {
    LogCapture log;
    Start(InputScript().Button(0.0, "Canvas/Panel/Play").Button(0.25, "Canvas/Missing"));
    Step(0);
    EXPECT_THAT(log.Lines(), IsEmpty());
    Step(1);
    EXPECT_THAT(_buttons, ElementsAre("Canvas/Panel/Play", "Canvas/Missing"));
    EXPECT_THAT(log.Lines(), ElementsAre("warning: input script: no button at 'Canvas/Missing'"));
}

TEST_F(ScriptedInputSourceTest, WithoutSinksJoystickAndButtonActionsAreLoggedNotFatal) {
    LogCapture log;
    // Built directly and not with Start, which would install the sinks. Two joystick actions leave
    // just one joystick line in the log, and a button without a sink reads the same as one that
    // was not found.
    ScriptedInputSource source(
        InputScript().Joystick(0.0, {1.0f, 0.0f}).Joystick(0.0, {0.0f, 0.0f}).Button(0.0, "A/B"));
    // Step cannot be used here because it feeds _source, which is still null in this test.
    _input.BeginFrame();
    source.Feed(_input, InputFrame{0, 0.0});
    EXPECT_TRUE(source.Finished());
    EXPECT_THAT(log.Lines(), ElementsAre(HasSubstr("joystick"), "warning: input script: no button at 'A/B'"));
}

// Finished is asked before any Feed, so a caller looping until it turns true need not run a frame
// for an empty script.
TEST_F(ScriptedInputSourceTest, AnEmptyScriptIsFinishedFromTheStart) {
    Start(InputScript());
    EXPECT_TRUE(_source->Finished());
    Step(0);
    EXPECT_TRUE(_source->Finished());
}

} // namespace
} // namespace holdout
