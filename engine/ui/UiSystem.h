#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/IEngineSystem.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Rect.h"

namespace holdout {

class Button;
class Canvas;
class Engine;
class GameObject;
class Image;
class Joystick;
class ScrollRect;
class Text;

// One element for the renderer, in draw order.
struct UiDrawItem {
    const GameObject* object = nullptr;
    Rect rect;                // screen pixels
    std::optional<Rect> clip; // set inside a scroll view: draw only this part of the screen
    float alpha = 1.0f;       // every canvas group above, multiplied
    float scale = 1.0f;       // the canvas's scale factor, for font sizes and outlines
    int sortOrder = 0;        // of the canvas
    const Image* image = nullptr;
    const Text* text = nullptr;
    const Button* button = nullptr;
    const Joystick* joystick = nullptr;
};

// Routes the pointer through the UI once per frame, right after input was fed, and answers where it is.
//
// Canvases are hit top first (higher sort order, then later in the hierarchy); inside a canvas the draw
// order is the hierarchy order, so a later sibling or a child is hit before what it covers. An element
// takes the pointer when it is active, its groups' alpha is above zero and they block raycasts, and it has
// a raycast-target Image or Text, or an enabled Button, Joystick or ScrollRect.
//
// A press goes to the nearest button or joystick at or above the element hit; a button clicks when the
// pointer comes up over it again and it is still usable. Drags go to the element that took the press; in a
// scroll view a drag past the threshold takes the press from the button it started on and scrolls instead.
class UiSystem final : public IEngineSystem {
public:
    explicit UiSystem(Engine& engine);

    void Step(FramePhase phase, float deltaTime) override;
    void OnSceneLoaded(Scene& scene) override;
    void OnSceneUnloading(Scene& scene) override;

    // The pointer is over an element that takes presses other than a bare joystick area. Game code asks
    // this to ignore taps meant for buttons; during a frame the answer given by the input phase also
    // counts, so a tap whose button closed its own panel still reads as a tap on the UI.
    bool IsPointerOverUI() const;
    // The topmost element under the pointer is `object` or one of its children.
    bool IsPointerOver(const GameObject& object) const;
    // The topmost element that takes the pointer at a screen point, or null.
    GameObject* HitTest(Vec2 screen) const;

    // What a player tapping the button at a scene path ("Canvas/Settings/Close") gets: a click when the
    // button is there and usable, false otherwise.
    bool PressButton(std::string_view path);
    // The text of the label at a scene path, if it is there and shown (active in the hierarchy).
    std::optional<std::string> ReadLabel(std::string_view path) const;

    // Every visible element (active, alpha above zero, with an image, text, button or joystick) in draw
    // order: canvases by sort order, each in hierarchy order.
    void Walk(const std::function<void(const UiDrawItem&)>& visit) const;

    // Screen pixels a press inside a scroll view must move before it becomes a drag.
    float DragThreshold() const { return _dragThreshold; }
    void SetDragThreshold(float pixels) { _dragThreshold = pixels; }

    // Canvases and joysticks announce themselves when enabled.
    void RegisterCanvas(Canvas& canvas);
    void RegisterJoystick(Joystick& joystick);

private:
    struct Node {
        GameObject* object = nullptr;
        Rect rect;
        std::optional<Rect> clip;
        CanvasGroup::State group;
        float scale = 1.0f;
        int sortOrder = 0;
    };
    struct Press {
        bool active = false;
        Vec2 start{0.0f, 0.0f};
        Vec2 last{0.0f, 0.0f};
        Ref<Button> button;
        Ref<Joystick> joystick;
        Ref<ScrollRect> scroll;
        bool dragging = false;
    };

    std::vector<Canvas*> ShownCanvases() const;
    std::vector<Node> Collect() const;
    void CollectCanvas(Canvas& canvas, std::vector<Node>& out) const;
    static bool TakesPointer(const Node& node);
    bool OverUi(Vec2 screen) const;

    void BeginPress(Vec2 position);
    void MovePress(Vec2 position);
    void EndPress(Vec2 position);
    void CancelPress();
    bool IsOverButton(Vec2 position, const Button& button) const;

    Engine& _engine;
    std::vector<Ref<Canvas>> _canvases;
    std::vector<Ref<Joystick>> _joysticks;
    Press _press;
    float _dragThreshold = 10.0f;
    bool _wasHeld = false;
    bool _overUiAtInput = false;
    long long _overUiFrame = -1;
};

} // namespace holdout
