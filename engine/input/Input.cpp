/*
 * Turns fed key, pointer and touch events into held state, per-frame edges and a list of touches.
 * BeginFrame has to run before the frame's events, because it wipes the edges those events set. A
 * touch event finds its finger's entry through FindLive, and a primary touch passes its position
 * on to the pointer methods, so mouse and finger share one set of pointer flags. TouchUp and
 * TouchCancel both finish in EndTouch, which leaves the entry for the next BeginFrame to drop.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace holdout {

int Input::TouchCount() const {
    return static_cast<int>(
        std::count_if(_touches.begin(), _touches.end(), [this](const TrackedTouch& t) { return IsReported(t); }));
}

Touch Input::GetTouch(int index) const {
    // Counts reported touches only, so hidden ones take up no index. A negative index matches
    // nothing and ends in the throw.
    int seen = 0;
    for (const TrackedTouch& tracked : _touches) {
        if (!IsReported(tracked)) {
            continue;
        }
        if (seen == index) {
            return tracked.touch;
        }
        ++seen;
    }
    throw std::out_of_range("Input::GetTouch: no touch at index " + std::to_string(index) + " (" +
                            std::to_string(seen) + " reported)");
}

void Input::BeginFrame() {
    _keysDown.reset();
    _keysUp.reset();
    _pointerDown = false;
    _pointerUp = false;

    // Must come before the loop below, which would otherwise set a lifted finger to Stationary and
    // so make it live again.
    std::erase_if(_touches, [](const TrackedTouch& t) { return IsOver(t.touch.phase); });
    for (TrackedTouch& tracked : _touches) {
        tracked.touch.phase = TouchPhase::Stationary;
        tracked.touch.deltaPosition = Vec2{0.0f, 0.0f};
    }
}

void Input::KeyDown(Key key) {
    const std::size_t i = Index(key);
    // The range check goes first, since std::bitset::test throws for an index past the end.
    if (i >= KeyCount || _keysHeld.test(i)) {
        return;
    }
    _keysHeld.set(i);
    _keysDown.set(i);
}

void Input::KeyUp(Key key) {
    const std::size_t i = Index(key);
    if (i >= KeyCount || !_keysHeld.test(i)) {
        return;
    }
    _keysHeld.reset(i);
    _keysUp.set(i);
}

void Input::PointerDown(Vec2 position) {
    _pointerPosition = position;
    if (_pointerHeld) {
        return;
    }
    _pointerHeld = true;
    _pointerDown = true;
}

void Input::PointerMove(Vec2 position) {
    _pointerPosition = position;
}

void Input::PointerUp(Vec2 position) {
    _pointerPosition = position;
    if (!_pointerHeld) {
        return;
    }
    _pointerHeld = false;
    _pointerUp = true;
}

Input::TrackedTouch* Input::FindLive(int fingerId) {
    // A finger that lifted and touched again within one frame has two entries; only the newer one is live.
    auto it = std::find_if(_touches.begin(), _touches.end(), [fingerId](const TrackedTouch& t) {
        return t.touch.fingerId == fingerId && !IsOver(t.touch.phase);
    });
    return it == _touches.end() ? nullptr : &*it;
}

void Input::TouchDown(int fingerId, Vec2 position) {
    if (FindLive(fingerId) != nullptr) {
        TouchMove(fingerId, position);
        return;
    }
    // Worked out before push_back, or the new touch would count itself and never be primary. Ended
    // entries don't count, so a finger landing in the frame the last one lifted is primary.
    const bool anyLive =
        std::any_of(_touches.begin(), _touches.end(), [](const TrackedTouch& t) { return !IsOver(t.touch.phase); });
    TrackedTouch tracked;
    tracked.touch = Touch{fingerId, position, Vec2{0.0f, 0.0f}, TouchPhase::Began};
    tracked.primary = !anyLive;
    _touches.push_back(tracked);
    if (tracked.primary) {
        PointerDown(position);
    }
}

void Input::TouchMove(int fingerId, Vec2 position) {
    TrackedTouch* tracked = FindLive(fingerId);
    if (tracked == nullptr || tracked->touch.position == position) {
        return;
    }
    Touch& touch = tracked->touch;
    // Adds up over the frame: moves from x 10 to 13 to 18 give a delta of 8.
    touch.deltaPosition += position - touch.position;
    touch.position = position;
    // A touch that began this frame reports Began even if it has already moved, so the start is never missed.
    if (touch.phase != TouchPhase::Began) {
        touch.phase = TouchPhase::Moved;
    }
    if (tracked->primary) {
        PointerMove(position);
    }
}

void Input::TouchUp(int fingerId, Vec2 position) {
    EndTouch(fingerId, position, TouchPhase::Ended);
}

void Input::TouchCancel(int fingerId) {
    EndTouch(fingerId, std::nullopt, TouchPhase::Canceled);
}

void Input::EndTouch(int fingerId, std::optional<Vec2> position, TouchPhase phase) {
    TrackedTouch* tracked = FindLive(fingerId);
    if (tracked == nullptr) {
        return;
    }
    Touch& touch = tracked->touch;
    // A cancel brings no position, so the touch and the pointer end where they last were.
    if (position) {
        touch.deltaPosition += *position - touch.position;
        touch.position = *position;
    }
    touch.phase = phase;
    if (tracked->primary) {
        PointerUp(touch.position);
    }
}

} // namespace holdout
