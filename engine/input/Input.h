#pragma once

#include <bitset>
#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/Key.h"

namespace holdout {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    // Screen pixels, origin top-left, y down.
    Vec2 position{0.0f, 0.0f};
    // Movement since the previous frame (for a touch that began this frame, since it went down).
    Vec2 deltaPosition{0.0f, 0.0f};
    TouchPhase phase = TouchPhase::Began;

    friend bool operator==(const Touch&, const Touch&) = default;
};

// What the player is doing with keys, pointer and fingers this frame. Game code polls it; input sources (the
// window, a script) feed it during the input phase, after BeginFrame.
//
// Edges ("went down this frame", "went up this frame") are kept separately from the held state, so a press and
// release that arrive within one frame are both seen: a quick tap on a slow frame is never lost. The held state
// is always the latest one, so after such a tap GetPointer() is false while GetPointerDown() and GetPointerUp()
// are both true.
//
// The pointer is mouse button 0 or the primary touch: the finger that went down while no other finger was on the
// screen. It drives the pointer until it lifts, so pointer-polling code works on a phone unchanged; other fingers
// never move the pointer.
class Input {
public:
    bool GetKey(Key key) const { return _keysHeld.test(Index(key)); }
    bool GetKeyDown(Key key) const { return _keysDown.test(Index(key)); }
    bool GetKeyUp(Key key) const { return _keysUp.test(Index(key)); }

    bool GetPointer() const { return _pointerHeld; }
    bool GetPointerDown() const { return _pointerDown; }
    bool GetPointerUp() const { return _pointerUp; }
    // Where the pointer last was, held or not (a mouse hovers; a touch leaves it where the finger lifted).
    Vec2 PointerPosition() const { return _pointerPosition; }

    // Pixels of the portrait phone screen the UI is laid out for, or of the window.
    Vec2 ScreenSize() const { return _screenSize; }
    void SetScreenSize(Vec2 size) { _screenSize = size; }

    // Touches in the order their fingers went down. A touch that ended (or was cancelled) is reported once, in
    // the frame it ended, and is gone after the next BeginFrame.
    int TouchCount() const;
    // index in 0..TouchCount()-1; anything else throws std::out_of_range.
    Touch GetTouch(int index) const;

    // With multi-touch off only the primary finger is reported; the others are still tracked, so switching it
    // back on mid-gesture shows them where they are.
    bool MultiTouchEnabled() const { return _multiTouch; }
    void SetMultiTouchEnabled(bool enabled) { _multiTouch = enabled; }

    // Feeding. BeginFrame clears the previous frame's edges, drops touches that ended, and marks the remaining
    // ones stationary until they move again.
    void BeginFrame();
    // Repeats of a held key (auto-repeat) and releases of a key that is not held are ignored.
    void KeyDown(Key key);
    void KeyUp(Key key);
    void PointerDown(Vec2 position);
    void PointerMove(Vec2 position);
    void PointerUp(Vec2 position);
    // A second TouchDown for a finger that is already down counts as a move; moves and releases of a finger
    // that is not down are ignored.
    void TouchDown(int fingerId, Vec2 position);
    void TouchMove(int fingerId, Vec2 position);
    void TouchUp(int fingerId, Vec2 position);
    // The system took the touch away (a call came in, a gesture was claimed). The pointer is released with it.
    void TouchCancel(int fingerId);

private:
    struct TrackedTouch {
        Touch touch;
        bool primary = false;
    };

    static std::size_t Index(Key key) { return static_cast<std::size_t>(key); }
    static bool IsOver(TouchPhase phase) { return phase == TouchPhase::Ended || phase == TouchPhase::Canceled; }
    bool IsReported(const TrackedTouch& tracked) const { return _multiTouch || tracked.primary; }
    TrackedTouch* FindLive(int fingerId);
    void EndTouch(int fingerId, std::optional<Vec2> position, TouchPhase phase);

    std::bitset<KeyCount> _keysHeld;
    std::bitset<KeyCount> _keysDown;
    std::bitset<KeyCount> _keysUp;

    bool _pointerHeld = false;
    bool _pointerDown = false;
    bool _pointerUp = false;
    Vec2 _pointerPosition{0.0f, 0.0f};

    std::vector<TrackedTouch> _touches;
    bool _multiTouch = true;

    Vec2 _screenSize{540.0f, 960.0f};
};

} // namespace holdout
