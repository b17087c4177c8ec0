/*
 * Replays a script into Input by walking two sorted index lists, one per clock, each with a cursor
 * that only moves forward. The constructor builds the lists; each Feed lifts what the previous one
 * left held, then merges the due heads of both lists and hands them to Play. Play routes an action
 * to Input or to a sink, and for taps and presses queues a release that the next Feed carries out.
 */
#include "engine/input/ScriptedInputSource.h"

#include <algorithm>
#include <utility>

#include "engine/core/Log.h"
#include "engine/input/Input.h"

namespace holdout {

namespace {
// Frame times are summed; without this a hand-written "time": 1.0 at 60 frames per second would land a
// frame late because sixty sixtieths add up to a hair under one.
constexpr double TimeEpsilon = 1e-9;
} // namespace

ScriptedInputSource::ScriptedInputSource(InputScript script) : _script(std::move(script)) {
    const std::vector<InputAction>& actions = _script.Actions();
    // The lists hold indexes, so an entry is also its action's place in the script, which Feed
    // compares across clocks. They are filled in ascending order, and the stable sorts below keep
    // that order for equal moments.
    for (std::size_t i = 0; i < actions.size(); ++i) {
        (actions[i].when.clock == ScriptTime::Clock::Frame ? _byFrame : _bySeconds).push_back(i);
    }
    std::stable_sort(_bySeconds.begin(), _bySeconds.end(),
                     [&](std::size_t a, std::size_t b) { return actions[a].when.seconds < actions[b].when.seconds; });
    std::stable_sort(_byFrame.begin(), _byFrame.end(),
                     [&](std::size_t a, std::size_t b) { return actions[a].when.frame < actions[b].when.frame; });
}

void ScriptedInputSource::Feed(Input& input, const InputFrame& frame) {
    // Taken out first: a press played this frame must not be released until the next one.
    std::vector<Release> releases = std::exchange(_releases, {});
    for (const Release& release : releases) {
        if (release.isKey) {
            input.KeyUp(release.key);
        } else {
            input.PointerUp(release.position);
        }
    }

    const std::vector<InputAction>& actions = _script.Actions();
    // Runs until nothing is due, so a long frame catches up on everything it skipped over.
    for (;;) {
        const bool secondsDue = _nextSeconds < _bySeconds.size() &&
                                actions[_bySeconds[_nextSeconds]].when.seconds <= frame.unscaledTime + TimeEpsilon;
        const bool frameDue =
            _nextFrame < _byFrame.size() && actions[_byFrame[_nextFrame]].when.frame <= frame.frameIndex;
        if (!secondsDue && !frameDue) {
            break;
        }
        // With both heads due, the one earlier in the script goes first. If action 0 is for frame
        // 3, action 1 for a time and action 2 for frame 2, and all are due, the frame list reads
        // 2, 0 and the order played is 1, 2, 0.
        const bool takeSeconds = secondsDue && (!frameDue || _bySeconds[_nextSeconds] < _byFrame[_nextFrame]);
        const std::size_t index = takeSeconds ? _bySeconds[_nextSeconds++] : _byFrame[_nextFrame++];
        Play(input, actions[index]);
    }
}

bool ScriptedInputSource::Finished() const {
    return _nextSeconds == _bySeconds.size() && _nextFrame == _byFrame.size() && _releases.empty();
}

void ScriptedInputSource::Play(Input& input, const InputAction& action) {
    if (const auto* joystick = std::get_if<JoystickInput>(&action.step)) {
        // Each axis is clamped on its own, so (2, 0.5) becomes (1, 0.5) and a full diagonal stays
        // longer than 1. Zero axes are how a script lets go of the stick, since the pressed flag
        // comes from them.
        const Vec2 axes = glm::clamp(joystick->axes, Vec2{-1.0f, -1.0f}, Vec2{1.0f, 1.0f});
        if (_joystickSink) {
            _joystickSink(axes, axes != Vec2{0.0f, 0.0f});
        } else if (!_warnedNoJoystick) {
            _warnedNoJoystick = true;
            Log::Warning("input script: joystick actions are ignored, nothing takes them");
        }
    } else if (const auto* pointer = std::get_if<PointerInput>(&action.step)) {
        switch (pointer->action) {
        case PointerAction::Down:
            input.PointerDown(pointer->position);
            break;
        case PointerAction::Move:
            input.PointerMove(pointer->position);
            break;
        case PointerAction::Up:
            input.PointerUp(pointer->position);
            break;
        }
    } else if (const auto* tap = std::get_if<TapInput>(&action.step)) {
        input.PointerDown(tap->position);
        // The key is only filler here: Feed reads the position alone when isKey is false.
        _releases.push_back(Release{false, Key::A, tap->position});
    } else if (const auto* key = std::get_if<KeyInput>(&action.step)) {
        switch (key->action) {
        case KeyAction::Down:
            input.KeyDown(key->key);
            break;
        case KeyAction::Up:
            input.KeyUp(key->key);
            break;
        case KeyAction::Press:
            input.KeyDown(key->key);
            _releases.push_back(Release{true, key->key, Vec2{0.0f, 0.0f}});
            break;
        }
    } else if (const auto* button = std::get_if<ButtonInput>(&action.step)) {
        // A missing sink and a sink that finds no button end in the same warning, and the script
        // plays on.
        if (!_buttonSink || !_buttonSink(button->path)) {
            Log::Warning("input script: no button at '{}'", button->path);
        }
    }
}

} // namespace holdout
