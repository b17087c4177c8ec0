/*
 * Turns lists of timed input actions into JSON and back. Load reads a file and hands the document
 * to Parse, which checks the outer shape and gives each list element to its own ActionReader. The
 * readers append to one shared error list, and a script comes out only if that list stays empty,
 * so a caller gets the whole script or the reasons why not. In the other direction ToJson writes
 * each action's clock and lets StepWriter add the step's fields. The name tables at the top serve
 * both directions, so the words written are the words read.
 */
#include "engine/input/InputScript.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <fstream>
#include <limits>
#include <utility>

#include <fmt/format.h>

namespace holdout {

namespace {

using nlohmann::json;

// ReadStep tells an action kind from a stray field by this table. KindList repeats it for the
// error messages and has to be kept in step by hand.
constexpr std::array<std::string_view, 5> ActionKinds = {"joystick", "pointer", "tap", "key", "button"};
constexpr std::string_view KindList = "joystick, pointer, tap, key, button";

constexpr std::array<std::pair<std::string_view, KeyAction>, 3> KeyActionNames = {{
    {"down", KeyAction::Down},
    {"up", KeyAction::Up},
    {"press", KeyAction::Press},
}};
constexpr std::array<std::pair<std::string_view, PointerAction>, 3> PointerActionNames = {{
    {"down", PointerAction::Down},
    {"move", PointerAction::Move},
    {"up", PointerAction::Up},
}};

// Exact, case-sensitive match: "Down" is not "down" and gives nullopt, which the readers turn into
// an error.
template <typename Enum, std::size_t N>
std::optional<Enum> FromName(const std::array<std::pair<std::string_view, Enum>, N>& names, std::string_view name) {
    for (const auto& [text, value] : names) {
        if (text == name) {
            return value;
        }
    }
    return std::nullopt;
}

// An enumerator without a row comes back as an empty view, which FromName would not read again, so
// a new enumerator needs a row in its table.
template <typename Enum, std::size_t N>
std::string_view ToName(const std::array<std::pair<std::string_view, Enum>, N>& names, Enum value) {
    for (const auto& [text, candidate] : names) {
        if (candidate == value) {
            return text;
        }
    }
    return {};
}

// A float written as the shortest decimal that reads back as the same float, so a recorded 0.7f is stored as
// 0.7 rather than 0.699999988079071; reading it back as a double and narrowing gives the float again.
double Tidy(float value) {
    std::array<char, 32> text{};
    const auto written = std::to_chars(text.data(), text.data() + text.size(), value);
    // Starts as the plainly widened value, which stays in place if from_chars converts nothing.
    double tidy = value;
    std::from_chars(text.data(), written.ptr, tidy);
    return tidy;
}

json Vec2ToJson(Vec2 v) {
    return json::array({Tidy(v.x), Tidy(v.y)});
}

// Reads one action, collecting every problem it finds rather than stopping at the first.
class ActionReader {
public:
    ActionReader(std::string_view source, std::size_t index, const json& action, std::vector<std::string>& errors)
        : _source(source), _index(index), _action(action), _errors(errors) {}

    // Time and step are both read before either result is tested, so an action with a bad time and
    // a bad key reports both. _failed is tested as well because ReadStep can report a stray field
    // and still return a usable step.
    std::optional<InputAction> Read() {
        if (!_action.is_object()) {
            Fail("", "expected an object");
            return std::nullopt;
        }
        std::optional<ScriptTime> when = ReadWhen();
        std::optional<InputStep> step = ReadStep();
        if (!when || !step || _failed) {
            return std::nullopt;
        }
        return InputAction{*when, std::move(*step)};
    }

private:
    // An empty field name means the problem concerns the action as a whole, so the message stops
    // at the index: "a.json: actions[2]: expected an object" against "a.json: actions[2].time:
    // ...".
    void Fail(std::string_view field, std::string_view message) {
        _failed = true;
        if (field.empty()) {
            _errors.push_back(fmt::format("{}: actions[{}]: {}", _source, _index, message));
        } else {
            _errors.push_back(fmt::format("{}: actions[{}].{}: {}", _source, _index, field, message));
        }
    }

    // Exactly one of the two clocks must be present. Frames are taken from three JSON number forms
    // (unsigned, signed and float), each with its own range check before it becomes a long long.
    std::optional<ScriptTime> ReadWhen() {
        const bool hasTime = _action.contains("time");
        const bool hasFrame = _action.contains("frame");
        if (hasTime && hasFrame) {
            Fail("", "give either 'time' or 'frame', not both");
            return std::nullopt;
        }
        if (!hasTime && !hasFrame) {
            Fail("", "missing 'time' (seconds) or 'frame'");
            return std::nullopt;
        }
        if (hasTime) {
            const json& value = _action.at("time");
            // The type test has to come first, since get<double> throws on a value that is not a
            // number.
            if (!value.is_number() || !std::isfinite(value.get<double>())) {
                Fail("time", "expected a number of seconds");
                return std::nullopt;
            }
            const double seconds = value.get<double>();
            if (seconds < 0.0) {
                Fail("time", fmt::format("must not be negative (got {})", seconds));
                return std::nullopt;
            }
            return ScriptTime::At(seconds);
        }
        const json& value = _action.at("frame");
        // Tested before is_number_integer, which is also true for unsigned values. Parsed text
        // stores non-negative whole numbers as unsigned.
        if (value.is_number_unsigned()) {
            // Compared as unsigned, before narrowing: 9223372036854775808 is one past the largest
            // long long and would otherwise turn negative.
            if (value.get<unsigned long long>() >
                static_cast<unsigned long long>(std::numeric_limits<long long>::max())) {
                Fail("frame", "too large");
                return std::nullopt;
            }
            return ScriptTime::AtFrame(value.get<long long>());
        }
        // Reached by negative numbers in a file, and by non-negative ones when the document was
        // built in code: ToJson stores the frame as a signed long long.
        if (value.is_number_integer()) {
            const auto frame = value.get<long long>();
            if (frame < 0) {
                Fail("frame", fmt::format("must not be negative (got {})", frame));
                return std::nullopt;
            }
            return ScriptTime::AtFrame(frame);
        }
        // 30.0 is a frame index too; 30.5 is not.
        if (value.is_number_float()) {
            const double frame = value.get<double>();
            // The bound lies a little under 2^63 (about 9.22e18), so the cast below stays within
            // long long. A frame of 1e20 falls through to the general message, as does -0.5, while
            // -2.0 is whole and gets the message about negative values.
            if (std::isfinite(frame) && frame == std::floor(frame) && std::fabs(frame) < 9.0e18) {
                if (frame < 0.0) {
                    Fail("frame", fmt::format("must not be negative (got {})", frame));
                    return std::nullopt;
                }
                return ScriptTime::AtFrame(static_cast<long long>(frame));
            }
        }
        Fail("frame", "expected a whole frame index");
        return std::nullopt;
    }

    // Sorts the fields into action kinds and others, settles on a single kind, then lets that
    // kind's reader build the step. The clock fields are skipped because ReadWhen deals with them.
    std::optional<InputStep> ReadStep() {
        std::vector<std::string_view> kinds;
        std::vector<std::string> others;
        for (const auto& [name, value] : _action.items()) {
            if (name == "time" || name == "frame") {
                continue;
            }
            if (std::find(ActionKinds.begin(), ActionKinds.end(), name) != ActionKinds.end()) {
                // Stores the table's own view rather than one of the loop's name, so the entry
                // does not depend on the life of the iterated item.
                kinds.push_back(*std::find(ActionKinds.begin(), ActionKinds.end(), name));
            } else {
                others.push_back(name);
            }
        }
        if (kinds.empty()) {
            if (others.empty()) {
                Fail("", fmt::format("no action (expected one of {})", KindList));
            } else {
                // Only the first unknown field is named. The JSON object iterates in key order, so
                // that is the alphabetically first one, not the first in the file.
                Fail(others.front(), fmt::format("unknown action kind (expected one of {})", KindList));
            }
            return std::nullopt;
        }
        if (kinds.size() > 1) {
            // With both "tap" and "key" present the message lists 'key', 'tap', again in key
            // order.
            Fail("", fmt::format("more than one action kind ('{}')", fmt::join(kinds, "', '")));
            return std::nullopt;
        }
        const std::string_view kind = kinds.front();
        // A stray field is reported without returning, so the kind's own fields are still checked.
        // For a tap with a "position", Fail marks the action as failed and Read drops it even
        // though the tap itself is well formed.
        for (const std::string& other : others) {
            const bool allowed = (kind == "pointer" && other == "position") || (kind == "key" && other == "action");
            if (!allowed) {
                Fail(other, fmt::format("not a field of a '{}' action", kind));
            }
        }

        if (kind == "joystick") {
            std::optional<Vec2> axes = ReadVec2("joystick");
            return axes ? std::optional<InputStep>(JoystickInput{*axes}) : std::nullopt;
        }
        if (kind == "tap") {
            std::optional<Vec2> position = ReadVec2("tap");
            return position ? std::optional<InputStep>(TapInput{*position}) : std::nullopt;
        }
        if (kind == "pointer") {
            return ReadPointer();
        }
        if (kind == "key") {
            return ReadKey();
        }
        // Button is what remains once the other four are ruled out. A kind added to ActionKinds
        // needs its own branch above, or it would land here and at("button") would throw.
        return ReadButton();
    }

    // Serves "joystick" and "tap", whose presence ReadStep has already seen, and "position", which
    // may be missing. That last case is why the field is looked up again.
    std::optional<Vec2> ReadVec2(std::string_view field) {
        if (!_action.contains(field)) {
            Fail(field, "missing");
            return std::nullopt;
        }
        const json& value = _action.at(field);
        if (value.is_array() && value.size() == 2 && value[0].is_number() && value[1].is_number()) {
            const Vec2 v{value[0].get<float>(), value[1].get<float>()};
            // Tests the narrowed floats, since those are what the step stores.
            if (std::isfinite(v.x) && std::isfinite(v.y)) {
                return v;
            }
        }
        Fail(field, "expected two numbers [x, y]");
        return std::nullopt;
    }

    std::optional<InputStep> ReadPointer() {
        const json& value = _action.at("pointer");
        // Declared outside the if chain because the value assigned in the else-if condition is
        // needed after it.
        std::optional<PointerAction> action;
        if (!value.is_string()) {
            Fail("pointer", R"(expected "down", "move" or "up")");
        } else if (action = FromName(PointerActionNames, value.get<std::string>()); !action) {
            Fail("pointer",
                 fmt::format("unknown pointer action '{}' (expected down, move or up)", value.get<std::string>()));
        }
        // Read even when the action word was wrong, so that both mistakes are reported in one
        // pass.
        std::optional<Vec2> position = ReadVec2("position");
        if (!action || !position) {
            return std::nullopt;
        }
        return PointerInput{*action, *position};
    }

    // Checks "key" and "action" independently, so a misspelt key does not hide a missing action.
    // Both must succeed before a step is built.
    std::optional<InputStep> ReadKey() {
        const json& value = _action.at("key");
        std::optional<Key> key;
        if (!value.is_string()) {
            Fail("key", R"(expected a key name such as "J" or "Space")");
        } else if (key = KeyFromName(value.get<std::string>()); !key) {
            Fail("key", fmt::format("unknown key '{}'", value.get<std::string>()));
        }
        std::optional<KeyAction> action;
        if (!_action.contains("action")) {
            Fail("action", "missing (down, up or press)");
        } else if (const json& text = _action.at("action"); !text.is_string()) {
            Fail("action", R"(expected "down", "up" or "press")");
        } else if (action = FromName(KeyActionNames, text.get<std::string>()); !action) {
            Fail("action",
                 fmt::format("unknown key action '{}' (expected down, up or press)", text.get<std::string>()));
        }
        if (!key || !action) {
            return std::nullopt;
        }
        return KeyInput{*key, *action};
    }

    // Only the form of the path is checked. Whether a button exists there is not known at this
    // point.
    std::optional<InputStep> ReadButton() {
        const json& value = _action.at("button");
        if (!value.is_string() || value.get<std::string>().empty()) {
            Fail("button", "expected a non-empty object path such as \"Canvas/Panel/Play\"");
            return std::nullopt;
        }
        return ButtonInput{value.get<std::string>()};
    }

    // The source name, the action and the error list are borrowed. Parse uses each reader as a
    // temporary within one expression, so all three outlive it.
    std::string_view _source;
    std::size_t _index;
    const json& _action;
    std::vector<std::string>& _errors;
    // Kept per reader because _errors is shared by the whole document: its being non-empty says
    // nothing about this one action.
    bool _failed = false;
};

// Writes one step's fields into the action object.
struct StepWriter {
    json& out;

    void operator()(const JoystickInput& step) const { out["joystick"] = Vec2ToJson(step.axes); }
    void operator()(const PointerInput& step) const {
        out["pointer"] = ToName(PointerActionNames, step.action);
        out["position"] = Vec2ToJson(step.position);
    }
    void operator()(const TapInput& step) const { out["tap"] = Vec2ToJson(step.position); }
    void operator()(const KeyInput& step) const {
        out["key"] = KeyName(step.key);
        out["action"] = ToName(KeyActionNames, step.action);
    }
    void operator()(const ButtonInput& step) const { out["button"] = step.path; }
};

} // namespace

// Appends without sorting or checking. Returning the script itself is what lets the calls chain.
InputScript& InputScript::Add(InputAction action) {
    _actions.push_back(std::move(action));
    return *this;
}

// Inside the class the plain name Key finds this method, hence the qualified holdout::Key for the
// parameter type. Give these shorthands finite seconds of zero or more, since Parse accepts
// nothing else when the script is read back.
InputScript& InputScript::Key(double seconds, holdout::Key key, KeyAction action) {
    return Add({ScriptTime::At(seconds), KeyInput{key, action}});
}

InputScript& InputScript::Pointer(double seconds, PointerAction action, Vec2 position) {
    return Add({ScriptTime::At(seconds), PointerInput{action, position}});
}

InputScript& InputScript::Tap(double seconds, Vec2 position) {
    return Add({ScriptTime::At(seconds), TapInput{position}});
}

InputScript& InputScript::Joystick(double seconds, Vec2 axes) {
    return Add({ScriptTime::At(seconds), JoystickInput{axes}});
}

InputScript& InputScript::Button(double seconds, std::string path) {
    return Add({ScriptTime::At(seconds), ButtonInput{std::move(path)}});
}

// A wrong outer shape ends at once with a single error, whereas faulty actions are collected
// across the whole list. An empty list is valid and yields an empty script.
InputScriptParse InputScript::Parse(const nlohmann::json& document, std::string_view sourceName) {
    InputScriptParse result;
    if (!document.is_object()) {
        result.errors.push_back(fmt::format("{}: expected an object with an \"actions\" list", sourceName));
        return result;
    }
    if (!document.contains("actions")) {
        result.errors.push_back(fmt::format("{}: actions: missing", sourceName));
        return result;
    }
    const json& actions = document.at("actions");
    if (!actions.is_array()) {
        result.errors.push_back(fmt::format("{}: actions: expected a list", sourceName));
        return result;
    }
    InputScript script;
    for (std::size_t i = 0; i < actions.size(); ++i) {
        if (std::optional<InputAction> action = ActionReader(sourceName, i, actions[i], result.errors).Read()) {
            // Good actions are kept even after an earlier one failed. They are discarded with the
            // local script if any error was recorded.
            script._actions.push_back(std::move(*action));
        }
    }
    if (result.errors.empty()) {
        result.script = std::move(script);
    }
    return result;
}

// A file that cannot be opened and text that is not valid JSON each give one error and no script,
// in the same result form as Parse.
InputScriptParse InputScript::Load(const std::filesystem::path& file) {
    const std::string name = file.string();
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return {std::nullopt, {fmt::format("{}: cannot be opened", name)}};
    }
    json document;
    try {
        // Comments are allowed: hand-written scripts are easier to follow with a note per step.
        document = json::parse(in, nullptr, true, true);
    } catch (const json::parse_error& error) {
        return {std::nullopt, {fmt::format("{}: not valid JSON: {}", name, error.what())}};
    }
    return Parse(document, name);
}

nlohmann::json InputScript::ToJson() const {
    json actions = json::array();
    for (const InputAction& action : _actions) {
        json out = json::object();
        // Writes only the chosen clock's field, because ReadWhen refuses an action that has both.
        if (action.when.clock == ScriptTime::Clock::Frame) {
            out["frame"] = action.when.frame;
        } else {
            out["time"] = action.when.seconds;
        }
        std::visit(StepWriter{out}, action.step);
        actions.push_back(std::move(out));
    }
    // The inner braces hold a string followed by a value, which the JSON library takes as a key
    // and its value, so the result is an object and not a nested list.
    return json{{"actions", std::move(actions)}};
}

} // namespace holdout
