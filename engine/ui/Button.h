#pragma once

#include <functional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace holdout {

class UiSystem;

// Something the player taps. The UI system presses it when the pointer goes down on it and clicks it when
// the pointer comes up over it again; tests and scripts click it through UiSystem::PressButton.
class Button final : public Behaviour {
public:
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool interactable) { _interactable = interactable; }

    // Tints for the renderer to multiply into the button's image.
    Color NormalColor() const { return _normalColor; }
    void SetNormalColor(Color color) { _normalColor = color; }
    Color PressedColor() const { return _pressedColor; }
    void SetPressedColor(Color color) { _pressedColor = color; }
    Color DisabledColor() const { return _disabledColor; }
    void SetDisabledColor(Color color) { _disabledColor = color; }
    Color CurrentTint() const;

    // Listeners run in the order added. One with an owner is skipped once the owner is destroyed, so a
    // screen that goes away never leaves a call into freed memory behind.
    void AddListener(std::function<void()> listener, Ref<Object> owner = {});
    void RemoveAllListeners() { _listeners.clear(); }
    std::size_t ListenerCount() const { return _listeners.size(); }

    // Runs the listeners now, whatever the button's state; a listener that throws is logged and the rest
    // still run. Listeners added or removed during a click take effect from the next one.
    void Click();

    // The pointer went down on this button and is still held over it (the pressed look).
    bool IsPressed() const { return _pressed; }
    // Whether the player could use it now: active, enabled, interactable, no group above it making it
    // non-interactable, and its canvas shown.
    bool IsEffectivelyInteractable() const;

    void OnDisable() override { _pressed = false; }

private:
    friend class UiSystem;

    struct Listener {
        std::function<void()> call;
        Ref<Object> owner;
        bool owned = false;
    };

    bool _interactable = true;
    bool _pressed = false;
    Color _normalColor{1.0f, 1.0f, 1.0f, 1.0f};
    Color _pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color _disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    std::vector<Listener> _listeners;
};

} // namespace holdout
