/*
 * Translates SDL events into queued input and window actions, and replays the queue into Input
 * once per Feed. Push also records which keys, fingers and mouse button are down, so that
 * ReleaseEverything can queue the endings when focus goes away. The queue keeps arrival order, so
 * a press and release within one frame both reach the game. Finger positions are scaled when
 * pushed, so the screen size must be set before touches arrive.
 */
#include "engine/render/SdlInputSource.h"

#include <array>

#include <SDL_mouse.h>
#include <SDL_touch.h>

#include "engine/input/Input.h"

namespace holdout {
namespace {

// Several scancodes may share one engine key, as Return and keypad Enter do. Held keys are tracked
// by engine key, so pressing both queues a single KeyDown.
struct KeyPair {
    SDL_Scancode scancode;
    Key key;
};

// Physical positions: W A S D steer from the same place on every keyboard layout.
constexpr std::array<KeyPair, 34> Named{{
    {SDL_SCANCODE_0, Key::Digit0},          {SDL_SCANCODE_1, Key::Digit1},
    {SDL_SCANCODE_2, Key::Digit2},          {SDL_SCANCODE_3, Key::Digit3},
    {SDL_SCANCODE_4, Key::Digit4},          {SDL_SCANCODE_5, Key::Digit5},
    {SDL_SCANCODE_6, Key::Digit6},          {SDL_SCANCODE_7, Key::Digit7},
    {SDL_SCANCODE_8, Key::Digit8},          {SDL_SCANCODE_9, Key::Digit9},
    {SDL_SCANCODE_UP, Key::UpArrow},        {SDL_SCANCODE_DOWN, Key::DownArrow},
    {SDL_SCANCODE_LEFT, Key::LeftArrow},    {SDL_SCANCODE_RIGHT, Key::RightArrow},
    {SDL_SCANCODE_SPACE, Key::Space},       {SDL_SCANCODE_RETURN, Key::Return},
    {SDL_SCANCODE_KP_ENTER, Key::Return},   {SDL_SCANCODE_ESCAPE, Key::Escape},
    {SDL_SCANCODE_AC_BACK, Key::Escape},    {SDL_SCANCODE_BACKSPACE, Key::Backspace},
    {SDL_SCANCODE_TAB, Key::Tab},           {SDL_SCANCODE_DELETE, Key::Delete},
    {SDL_SCANCODE_LSHIFT, Key::LeftShift},  {SDL_SCANCODE_RSHIFT, Key::RightShift},
    {SDL_SCANCODE_LCTRL, Key::LeftControl}, {SDL_SCANCODE_RCTRL, Key::RightControl},
    {SDL_SCANCODE_LALT, Key::LeftAlt},      {SDL_SCANCODE_RALT, Key::RightAlt},
    {SDL_SCANCODE_KP_8, Key::UpArrow},      {SDL_SCANCODE_KP_2, Key::DownArrow},
    {SDL_SCANCODE_KP_4, Key::LeftArrow},    {SDL_SCANCODE_KP_6, Key::RightArrow},
    {SDL_SCANCODE_KP_0, Key::Digit0},       {SDL_SCANCODE_KP_PERIOD, Key::Delete},
}};

} // namespace

// Letters and function keys are mapped by offset, so Key::A to Key::Z and Key::F1 to Key::F12 must
// stay contiguous and in order: D lies 3 after A and becomes Key::A + 3.
std::optional<Key> SdlInputSource::KeyFor(SDL_Scancode scancode) {
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) {
        return static_cast<Key>(static_cast<int>(Key::A) + (scancode - SDL_SCANCODE_A));
    }
    if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F12) {
        return static_cast<Key>(static_cast<int>(Key::F1) + (scancode - SDL_SCANCODE_F1));
    }
    // SDL numbers the digit 0 after 9, so the digits are looked up here rather than offset from
    // Digit0.
    for (const KeyPair& pair : Named) {
        if (pair.scancode == scancode) {
            return pair.key;
        }
    }
    return std::nullopt;
}

// The return value and the queue are independent: one event may fill both, as F12 does, or
// neither.
WindowAction SdlInputSource::Push(const SDL_Event& event) {
    switch (event.type) {
    case SDL_QUIT:
        return WindowAction::Quit;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        const bool down = event.type == SDL_KEYDOWN;
        const SDL_Scancode scancode = event.key.keysym.scancode;
        const bool altEnter = scancode == SDL_SCANCODE_RETURN && (event.key.keysym.mod & KMOD_ALT) != 0;
        // The first press returns here, before it can be queued as game input. Testing repeat
        // keeps a held key from switching the window back and forth.
        if (down && event.key.repeat == 0 && (scancode == SDL_SCANCODE_F11 || altEnter)) {
            return WindowAction::ToggleFullscreen;
        }
        if (const auto key = KeyFor(scancode)) {
            // Auto-repeat sends further SDL_KEYDOWN events, and the held set lets only the first
            // through. A release that arrives after ReleaseEverything finds nothing to erase and
            // is not queued twice.
            if (down && !_held.contains(*key)) {
                _held.insert(*key);
                _queue.push_back({Kind::KeyDown, *key});
            } else if (!down && _held.erase(*key) > 0) {
                _queue.push_back({Kind::KeyUp, *key});
            }
        }
        return down && event.key.repeat == 0 && scancode == SDL_SCANCODE_F12 ? WindowAction::Screenshot
                                                                             : WindowAction::None;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        // SDL can also report a finger as a mouse with this id. Without the test, one touch would
        // act as both pointer and touch.
        if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) {
            return WindowAction::None;
        }
        _mouse = {static_cast<float>(event.button.x), static_cast<float>(event.button.y)};
        _mouseHeld = event.type == SDL_MOUSEBUTTONDOWN;
        // Key::A and 0 only fill the fields before the position; Feed ignores them for pointer
        // events.
        _queue.push_back({_mouseHeld ? Kind::PointerDown : Kind::PointerUp, Key::A, 0, _mouse});
        return WindowAction::None;
    case SDL_MOUSEMOTION:
        if (event.motion.which == SDL_TOUCH_MOUSEID) {
            return WindowAction::None;
        }
        _mouse = {static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)};
        _queue.push_back({Kind::PointerMove, Key::A, 0, _mouse});
        return WindowAction::None;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        const int finger = static_cast<int>(event.tfinger.fingerId);
        // Converts fractions to window coordinates: (0.5, 0.25) on a 540 by 960 screen becomes
        // (270, 240).
        const Vec2 at = FingerPosition(event.tfinger.x, event.tfinger.y);
        if (event.type == SDL_FINGERDOWN) {
            _fingers.insert(finger);
            _queue.push_back({Kind::TouchDown, Key::A, finger, at});
        } else if (event.type == SDL_FINGERMOTION) {
            _queue.push_back({Kind::TouchMove, Key::A, finger, at});
        } else {
            _fingers.erase(finger);
            _queue.push_back({Kind::TouchUp, Key::A, finger, at});
        }
        return WindowAction::None;
    }
    case SDL_WINDOWEVENT:
        switch (event.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED:
            // Minimising may send both events. The second finds nothing held and queues nothing,
            // but Pause is returned again, so the caller must accept repeats.
            ReleaseEverything();
            return WindowAction::Pause;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_RESTORED:
            return WindowAction::Resume;
        // SDL may send both events for one resize. Neither updates the stored screen size; that
        // takes a call to SetScreenSize.
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
            return WindowAction::Resized;
        default:
            return WindowAction::None;
        }
    case SDL_APP_WILLENTERBACKGROUND:
        ReleaseEverything();
        return WindowAction::Pause;
    case SDL_APP_DIDENTERFOREGROUND:
        return WindowAction::Resume;
    default:
        return WindowAction::None;
    }
}

// Releases join the queue instead of going straight to Input, so they follow any presses still
// waiting there.
void SdlInputSource::ReleaseEverything() {
    for (const Key key : _held) {
        _queue.push_back({Kind::KeyUp, key});
    }
    _held.clear();
    if (_mouseHeld) {
        _mouseHeld = false;
        // No event supplies a position here, so the pointer is let go where it was last seen.
        _queue.push_back({Kind::PointerUp, Key::A, 0, _mouse});
    }
    for (const int finger : _fingers) {
        // A cancel rather than a TouchUp lets Input tell an interrupted touch from a finger that
        // was lifted.
        _queue.push_back({Kind::TouchCancel, Key::A, finger, {}});
    }
    _fingers.clear();
}

void SdlInputSource::Feed(Input& input, const InputFrame& /*frame*/) {
    // The size goes first, so Input has it before any position from this frame.
    input.SetScreenSize(_screen);
    for (const Queued& q : _queue) {
        switch (q.kind) {
        case Kind::KeyDown:
            input.KeyDown(q.key);
            break;
        case Kind::KeyUp:
            input.KeyUp(q.key);
            break;
        case Kind::PointerDown:
            input.PointerDown(q.position);
            break;
        case Kind::PointerMove:
            input.PointerMove(q.position);
            break;
        case Kind::PointerUp:
            input.PointerUp(q.position);
            break;
        case Kind::TouchDown:
            input.TouchDown(q.finger, q.position);
            break;
        case Kind::TouchMove:
            input.TouchMove(q.finger, q.position);
            break;
        case Kind::TouchUp:
            input.TouchUp(q.finger, q.position);
            break;
        case Kind::TouchCancel:
            input.TouchCancel(q.finger);
            break;
        }
    }
    // Without this, the same events would be replayed on the next Feed.
    _queue.clear();
}

} // namespace holdout
