#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Math.h"
#include "engine/input/Key.h"

namespace holdout {

// When an action fires: at a moment of unscaled time (seconds since the run started) or at a frame index.
// It fires in the first frame at or past that moment.
struct ScriptTime {
    enum class Clock { Seconds, Frame };

    Clock clock = Clock::Seconds;
    double seconds = 0.0;
    long long frame = 0;

    static ScriptTime At(double seconds) { return {Clock::Seconds, seconds, 0}; }
    static ScriptTime AtFrame(long long frame) { return {Clock::Frame, 0.0, frame}; }

    // Only the field of the chosen clock counts.
    friend bool operator==(const ScriptTime& a, const ScriptTime& b) {
        return a.clock == b.clock && (a.clock == Clock::Seconds ? a.seconds == b.seconds : a.frame == b.frame);
    }
};

// Press = down now, up in the next frame.
enum class KeyAction { Down, Up, Press };
enum class PointerAction { Down, Move, Up };

// Sets the on-screen joystick (each axis clamped to -1..1 when played); zero releases it.
struct JoystickInput {
    Vec2 axes{0.0f, 0.0f};
    friend bool operator==(const JoystickInput&, const JoystickInput&) = default;
};
struct PointerInput {
    PointerAction action = PointerAction::Down;
    Vec2 position{0.0f, 0.0f};
    friend bool operator==(const PointerInput&, const PointerInput&) = default;
};
// Pointer down now, up at the same place in the next frame.
struct TapInput {
    Vec2 position{0.0f, 0.0f};
    friend bool operator==(const TapInput&, const TapInput&) = default;
};
struct KeyInput {
    Key key = Key::A;
    KeyAction action = KeyAction::Press;
    friend bool operator==(const KeyInput&, const KeyInput&) = default;
};
// Presses the UI button at an object path such as "Canvas/Panel/Play".
struct ButtonInput {
    std::string path;
    friend bool operator==(const ButtonInput&, const ButtonInput&) = default;
};

using InputStep = std::variant<JoystickInput, PointerInput, TapInput, KeyInput, ButtonInput>;

struct InputAction {
    ScriptTime when;
    InputStep step;
    friend bool operator==(const InputAction&, const InputAction&) = default;
};

struct InputScriptParse;

// A list of timed input actions: a test's or the headless mode's player, and the form a recorded session is
// kept in. The file form is { "actions": [ { "time": 1.5, "tap": [270, 480] }, ... ] }, one kind per action:
//   "joystick": [x, y]
//   "pointer": "down" | "move" | "up", "position": [x, y]
//   "tap": [x, y]
//   "key": "J", "action": "down" | "up" | "press"
//   "button": "Canvas/Panel/Play"
// each with either "time" (seconds) or "frame". The list keeps the order it was given in; playing sorts it.
class InputScript {
public:
    InputScript& Add(InputAction action);

    // Shorthands for the common timed actions; each appends and returns the script, so they chain.
    InputScript& Key(double seconds, holdout::Key key, KeyAction action);
    InputScript& Pointer(double seconds, PointerAction action, Vec2 position);
    InputScript& Tap(double seconds, Vec2 position);
    InputScript& Joystick(double seconds, Vec2 axes);
    InputScript& Button(double seconds, std::string path);

    const std::vector<InputAction>& Actions() const { return _actions; }
    bool Empty() const { return _actions.empty(); }

    // Every problem found, each as "<sourceName>: actions[<i>].<field>: <what is wrong>".
    static InputScriptParse Parse(const nlohmann::json& document, std::string_view sourceName);
    // Reads and parses a file; errors name the file as it was given.
    static InputScriptParse Load(const std::filesystem::path& file);

    // The file form; Parse(ToJson()) gives this script back.
    nlohmann::json ToJson() const;

    friend bool operator==(const InputScript&, const InputScript&) = default;

private:
    std::vector<InputAction> _actions;
};

// Either a script or why there is none.
struct InputScriptParse {
    std::optional<InputScript> script;
    std::vector<std::string> errors;

    explicit operator bool() const { return script.has_value(); }
};

} // namespace holdout
