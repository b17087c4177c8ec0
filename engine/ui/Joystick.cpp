/*
 * Turns pointer, keyboard and scripted input into one stick state: axes, knob offset and a pressed
 * flag. PointerDown sets the base and Drag measures from it, while SetAxes and ApplyKeyboard go
 * through Apply, which derives the knob from the axes instead. Two flags record whether the
 * pointer or the keyboard is driving and decide whose input may move or release the stick. Notify
 * tells subscribers about a changed pressed flag once axes and knob are updated, except while the
 * stick is being destroyed.
 */
#include "engine/ui/Joystick.h"

#include <algorithm>
#include <exception>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace holdout {

namespace {

Vec2 ClampMagnitude(Vec2 v) {
    const float length = glm::length(v);
    // Shorter vectors pass unchanged, which also keeps zero from being divided by its own length.
    // W and D together give (1, 1), cut to about (0.71, 0.71).
    return length > 1.0f ? v / length : v;
}

} // namespace

Vec2 Joystick::BasePosition() const {
    // The last press position survives release and disabling, so the area's centre is used only
    // until the first PointerDown.
    if (_hasBase) {
        return _base;
    }
    const auto* rect = GetGameObject().GetComponent<RectTransform>();
    return rect != nullptr ? rect->ScreenRect().Center() : Vec2{0.0f, 0.0f};
}

float Joystick::ScreenRange() const {
    const auto* canvas = GetGameObject().GetComponentInParent<Canvas>();
    const float range = _handleRange * (canvas != nullptr ? canvas->ScaleFactor() : 1.0f);
    // A zero range would divide by zero; a stick that cannot move reads full deflection at once.
    return std::max(range, 1e-3f);
}

Joystick::SubscriptionId Joystick::SubscribeOnClick(Ref<Object> owner, PressHandler handler) {
    if (!handler) {
        return 0;
    }
    // Ids start at 1, so the 0 returned for an empty handler never matches a subscription.
    const SubscriptionId id = _nextId++;
    // Recorded now because an empty owner later could mean either that none was given or that it
    // was destroyed.
    const bool owned = static_cast<bool>(owner);
    _subscriptions.push_back({id, std::move(owner), owned, std::move(handler)});
    return id;
}

bool Joystick::UnsubscribeOnClick(SubscriptionId id) {
    return std::erase_if(_subscriptions, [id](const Subscription& s) { return s.id == id; }) > 0;
}

void Joystick::PointerDown(Vec2 screen) {
    _base = screen;
    _hasBase = true;
    _knobOffset = {0.0f, 0.0f};
    _axes = {0.0f, 0.0f};
    _pointerDriving = true;
    _keyboardDriving = false;
    // Pressing an already pressed stick re-centres it without a second notification.
    if (!_pressed) {
        _pressed = true;
        Notify(true);
    }
}

void Joystick::Drag(Vec2 screen) {
    if (!_pressed || !_pointerDriving) {
        return;
    }
    const float range = ScreenRange();
    Vec2 offset = screen - _base;
    const float length = glm::length(offset);
    // With a range of 100, a drag 300 right and 400 down has length 500, so the offset becomes
    // (60, 80) and the axes (0.6, -0.8).
    if (length > range) {
        offset *= range / length;
    }
    _knobOffset = offset;
    _axes = ClampMagnitude(Vec2{offset.x, -offset.y} / range);
}

void Joystick::PointerUp(Vec2 /*screen*/) {
    if (_pressed) {
        Release();
    }
}

void Joystick::SetAxes(Vec2 axes, bool pressed) {
    // Takes the stick from a finger still down: its drags are ignored until the next PointerDown.
    _pointerDriving = false;
    _keyboardDriving = false;
    Apply(axes, pressed);
}

void Joystick::ApplyKeyboard(const Input& input) {
    if (!_keyboardControl || _pointerDriving) {
        return;
    }
    Vec2 keys{0.0f, 0.0f};
    keys.x -= (input.GetKey(Key::A) || input.GetKey(Key::LeftArrow)) ? 1.0f : 0.0f;
    keys.x += (input.GetKey(Key::D) || input.GetKey(Key::RightArrow)) ? 1.0f : 0.0f;
    keys.y += (input.GetKey(Key::W) || input.GetKey(Key::UpArrow)) ? 1.0f : 0.0f;
    keys.y -= (input.GetKey(Key::S) || input.GetKey(Key::DownArrow)) ? 1.0f : 0.0f;
    // Opposite keys cancel to zero, which counts here as no key held.
    if (keys != Vec2{0.0f, 0.0f}) {
        Apply(keys, true);
        _keyboardDriving = true;
    } else if (_keyboardDriving) {
        // Only let go of what the keyboard itself pressed; a scripted stick keeps its axes.
        _keyboardDriving = false;
        Apply({0.0f, 0.0f}, false);
    }
}

void Joystick::OnEnable() {
    if (auto* ui = GetEngine().GetSystem<UiSystem>()) {
        ui->RegisterJoystick(*this);
    }
}

void Joystick::OnDisable() {
    // A hidden stick must not keep the hero walking. One being destroyed lets go silently: its
    // subscribers may be going with it (a scene unload destroys everything in one pass).
    const bool destroying = IsDestroyRequested() || GetGameObject().IsDestroyRequested();
    if (_pressed && !destroying) {
        Release();
    }
    // Needed when Release was skipped for a stick being destroyed.
    _pressed = false;
    _pointerDriving = false;
    _keyboardDriving = false;
    _axes = {0.0f, 0.0f};
    _knobOffset = {0.0f, 0.0f};
}

void Joystick::Apply(Vec2 axes, bool pressed) {
    _axes = ClampMagnitude(axes);
    _knobOffset = Vec2{_axes.x, -_axes.y} * ScreenRange();
    if (pressed != _pressed) {
        _pressed = pressed;
        Notify(pressed);
    }
}

void Joystick::Release() {
    _pressed = false;
    _pointerDriving = false;
    _keyboardDriving = false;
    _axes = {0.0f, 0.0f};
    _knobOffset = {0.0f, 0.0f};
    Notify(false);
}

void Joystick::Notify(bool pressed) {
    std::erase_if(_subscriptions, [](const Subscription& s) { return s.owned && !s.owner; });
    // Run a copy, and skip anything unsubscribed by an earlier handler of the same notification.
    const std::vector<Subscription> subscriptions = _subscriptions;
    // A handler subscribed during this loop is not in the copy and first hears the next
    // notification.
    for (const Subscription& s : subscriptions) {
        const bool stillSubscribed = std::any_of(_subscriptions.begin(), _subscriptions.end(),
                                                 [&](const Subscription& o) { return o.id == s.id; });
        if (!stillSubscribed || (s.owned && !s.owner)) {
            continue;
        }
        try {
            s.handler(pressed);
        } catch (...) {
            Log::Exception("press handler of joystick '" + GetGameObject().Name() + "'", std::current_exception());
        }
    }
}

} // namespace holdout
