/*
 * Keeps a button's click listeners and works out from its own flags, the groups above it and its
 * canvas whether it is usable, which also picks its tint. Click does not consult that state, so
 * callers that care must ask first.
 */
#include "engine/ui/Button.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"

namespace holdout {

Color Button::CurrentTint() const {
    if (!IsEffectivelyInteractable()) {
        return _disabledColor;
    }
    return _pressed ? _pressedColor : _normalColor;
}

void Button::AddListener(std::function<void()> listener, Ref<Object> owner) {
    if (!listener) {
        return;
    }
    // Recorded before the move, because later an owner that died and one never given both read as
    // false.
    const bool owned = static_cast<bool>(owner);
    _listeners.push_back({std::move(listener), std::move(owner), owned});
}

void Button::Click() {
    // Forget listeners whose owners are gone, then run a copy: a listener may add, remove, or close the
    // screen this button is on.
    std::erase_if(_listeners, [](const Listener& l) { return l.owned && !l.owner; });
    const std::vector<Listener> listeners = _listeners;
    for (const Listener& listener : listeners) {
        // Checked again because an earlier listener in this same click may have destroyed the
        // owner.
        if (listener.owned && !listener.owner) {
            continue;
        }
        try {
            listener.call();
        } catch (...) {
            Log::Exception("click listener of button '" + GetGameObject().Name() + "'", std::current_exception());
        }
    }
}

bool Button::IsEffectivelyInteractable() const {
    const GameObject& go = GetGameObject();
    if (!_interactable || !IsActiveAndEnabled() || IsDestroyRequested() || go.IsDestroyRequested()) {
        return false;
    }
    if (!CanvasGroup::Effective(go).interactable) {
        return false;
    }
    // A button with no canvas above it counts as unusable.
    const auto* canvas = go.GetComponentInParent<Canvas>();
    return canvas != nullptr && canvas->IsShown();
}

} // namespace holdout
