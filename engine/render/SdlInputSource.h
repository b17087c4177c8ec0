#pragma once

#include <optional>
#include <set>
#include <vector>

#include <SDL_events.h>

#include "engine/core/Math.h"
#include "engine/input/IInputSource.h"
#include "engine/input/Key.h"

namespace holdout {

// What the window itself should do about an event, apart from the game's input.
enum class WindowAction { None, Quit, ToggleFullscreen, Screenshot, Pause, Resume, Resized };

// The window's events as the game's input: the mouse's left button and fingers as the pointer and touches
// (so a press outside the UI starts the floating joystick and a drag steers it), keys as engine keys
// (W A S D and the arrows drive the same joystick through the UI system; Escape, Delete, the shifts and
// the letters reach game code as developer keys). Events are queued when they arrive and fed to Input in
// the frame's input phase.
//
// Losing the window's focus lets go of every key and the pointer, since their releases will never
// arrive, and asks the application to pause.
class SdlInputSource final : public IInputSource {
public:
    // Screen size in window coordinates: finger positions arrive as fractions of it.
    void SetScreenSize(Vec2 size) { _screen = size; }
    Vec2 ScreenSize() const { return _screen; }

    WindowAction Push(const SDL_Event& event);
    void Feed(Input& input, const InputFrame& frame) override;

    // The engine key for an SDL scancode; nothing for keys the game has no name for.
    static std::optional<Key> KeyFor(SDL_Scancode scancode);

private:
    enum class Kind { KeyDown, KeyUp, PointerDown, PointerMove, PointerUp, TouchDown, TouchMove, TouchUp, TouchCancel };
    struct Queued {
        Kind kind;
        Key key = Key::A;
        int finger = 0;
        Vec2 position{0.0f, 0.0f};
    };

    void ReleaseEverything();
    Vec2 FingerPosition(float x, float y) const { return {x * _screen.x, y * _screen.y}; }

    std::vector<Queued> _queue;
    std::set<Key> _held;
    std::set<int> _fingers;
    bool _mouseHeld = false;
    Vec2 _mouse{0.0f, 0.0f};
    Vec2 _screen{540.0f, 960.0f};
};

} // namespace holdout
