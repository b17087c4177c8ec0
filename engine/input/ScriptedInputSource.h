#pragma once

#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/IInputSource.h"
#include "engine/input/InputScript.h"

namespace holdout {

// Plays an InputScript into Input: the player of the headless mode, of tests and of replays.
//
// Each frame it first lets go of what the previous frame's taps and presses held, then plays every action that
// has come due (time <= the frame's unscaled time, or frame <= the frame index), in order. Actions on the same
// clock play sorted by their moment, keeping script order for ties; time and frame actions that fall due in the
// same frame interleave in script order.
//
// The joystick and the UI buttons are not Input's: the source hands them to sinks that whoever owns the screen
// sets. The joystick sink is called once per joystick action, and the joystick is expected to hold its axes until
// the next one.
class ScriptedInputSource final : public IInputSource {
public:
    using JoystickSink = std::function<void(Vec2 axes, bool pressed)>;
    // Returns false when there is no pressable button at the path.
    using ButtonSink = std::function<bool(std::string_view path)>;

    explicit ScriptedInputSource(InputScript script);

    void SetJoystickSink(JoystickSink sink) { _joystickSink = std::move(sink); }
    void SetButtonSink(ButtonSink sink) { _buttonSink = std::move(sink); }

    void Feed(Input& input, const InputFrame& frame) override;

    // Every action has been played, including the release of a final tap or press.
    bool Finished() const;

    const InputScript& Script() const { return _script; }

private:
    struct Release {
        bool isKey = false;
        Key key = Key::A;
        Vec2 position{0.0f, 0.0f};
    };

    void Play(Input& input, const InputAction& action);

    InputScript _script;
    // Indexes into the script's actions, each list sorted by its own clock.
    std::vector<std::size_t> _bySeconds;
    std::vector<std::size_t> _byFrame;
    std::size_t _nextSeconds = 0;
    std::size_t _nextFrame = 0;
    std::vector<Release> _releases;

    JoystickSink _joystickSink;
    ButtonSink _buttonSink;
    bool _warnedNoJoystick = false;
};

} // namespace holdout
