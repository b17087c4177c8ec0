#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace holdout {

class Input;

// The floating on-screen stick. Its RectTransform is the area where a press starts it (usually the whole
// screen; anything drawn above it takes the press instead). The base appears where the finger goes down
// and the knob follows the finger up to the handle range away.
//
// Axes are -1..1 with the magnitude clamped to 1; Vertical is +1 when the knob is pushed towards the top
// of the screen (forward), although screen y grows downwards. The keyboard (WASD and arrows) and the
// input script drive the same stick, so game code reads one thing whatever the player holds.
class Joystick final : public Behaviour {
public:
    using PressHandler = std::function<void(bool pressed)>;
    using SubscriptionId = std::uint64_t;

    // In canvas pixels, so the stick covers the same share of the screen on every phone.
    float HandleRange() const { return _handleRange; }
    void SetHandleRange(float range) { _handleRange = range; }
    bool KeyboardControl() const { return _keyboardControl; }
    void SetKeyboardControl(bool enabled) { _keyboardControl = enabled; }

    float Horizontal() const { return _axes.x; }
    float Vertical() const { return _axes.y; }
    Vec2 Direction() const { return _axes; }
    bool IsPressed() const { return _pressed; }

    // Screen pixels, for drawing. Before the first press the base rests at the centre of the area.
    Vec2 BasePosition() const;
    Vec2 KnobPosition() const { return BasePosition() + _knobOffset; }
    // The handle range in screen pixels.
    float ScreenRange() const;

    // Called with true when the stick is pressed and false when it is let go. Handlers whose owner has
    // been destroyed are skipped; a handler that throws is logged and the others still run.
    SubscriptionId SubscribeOnClick(Ref<Object> owner, PressHandler handler);
    bool UnsubscribeOnClick(SubscriptionId id);

    // Pointer events in screen pixels, from the UI system. Game code feeds a press and a release to
    // re-centre the stick; a drag after such a release is ignored until the finger goes down again.
    void PointerDown(Vec2 screen);
    void Drag(Vec2 screen);
    void PointerUp(Vec2 screen);

    // The scripted input source's way in: sets the axes (magnitude clamped to 1) and the pressed state,
    // notifying on a change of the latter. The stick holds them until told otherwise.
    void SetAxes(Vec2 axes, bool pressed);
    // WASD and the arrows, unless the finger is on the stick. Letting go of every key releases it.
    void ApplyKeyboard(const Input& input);

    void OnEnable() override;
    void OnDisable() override;

private:
    struct Subscription {
        SubscriptionId id = 0;
        Ref<Object> owner;
        bool owned = false;
        PressHandler handler;
    };

    void Apply(Vec2 axes, bool pressed);
    void Release();
    void Notify(bool pressed);

    float _handleRange = 100.0f;
    bool _keyboardControl = true;
    Vec2 _axes{0.0f, 0.0f};
    Vec2 _base{0.0f, 0.0f};
    Vec2 _knobOffset{0.0f, 0.0f};
    bool _hasBase = false;
    bool _pressed = false;
    bool _pointerDriving = false;
    bool _keyboardDriving = false;
    std::vector<Subscription> _subscriptions;
    SubscriptionId _nextId = 1;
};

} // namespace holdout
