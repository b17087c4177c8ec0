#pragma once

#include <vector>

namespace holdout {

class Engine;
class GameObject;

// Where the pointer is, as far as the user interface is concerned. Answers come from the engine's UI
// system; an engine without one has no UI, so nothing is ever under the pointer.
class UiHelper {
public:
    // The UI element hit at the pointer's current position. The UI system reports the topmost element
    // only, which is all that callers compare against, so the list holds at most one entry.
    static std::vector<GameObject*> RaycastMouse(const Engine& engine);
    // Any element that takes the pointer is under it: a panel's own background counts, a bare joystick
    // area does not.
    static bool IsOnUi(const Engine& engine);
    // The element under the pointer is `object` (or one of its children, such as a card's icon).
    static bool IsOnUi(const Engine& engine, const GameObject& object);
};

} // namespace holdout
