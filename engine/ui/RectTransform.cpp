/*
 * Computes a UI element's frame by climbing its ancestors: OwnSpace asks ParentSpace for the
 * enclosing frame, which calls OwnSpace on the nearest ancestor with a rect, until a canvas or the
 * bare screen ends the climb. ChildOf does the layout arithmetic for one step. Nothing is cached,
 * so each query climbs again.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

namespace holdout {

void RectTransform::Stretch(Vec2 insetMin, Vec2 insetMax) {
    _anchorMin = {0.0f, 0.0f};
    _anchorMax = {1.0f, 1.0f};
    _sizeDelta = -(insetMin + insetMax);
    // Insets of 10 and 30 with pivot 0.5 give a size delta of -40 and a position of -10; in a
    // parent 200 wide the element spans 10 to 170.
    _anchoredPosition = insetMin - (insetMin + insetMax) * _pivot;
}

RectTransform::Space RectTransform::ChildOf(const Space& parent) const {
    const Vec2 anchorLo = parent.rectMin + _anchorMin * parent.rectSize;
    const Vec2 anchorHi = parent.rectMin + _anchorMax * parent.rectSize;
    const Vec2 span = anchorHi - anchorLo;
    const Vec2 size = span + _sizeDelta;
    const Vec2 pivotInParent = anchorLo + span * _pivot + _anchoredPosition;
    const Vec3 localScale = GetTransform().LocalScale();
    Space space;
    space.origin = parent.origin + pivotInParent * parent.scale;
    space.scale = parent.scale * Vec2{localScale.x, localScale.y};
    // Local zero is the pivot, so scaling leaves that point in place.
    space.rectMin = -size * _pivot;
    space.rectSize = size;
    return space;
}

RectTransform::Space RectTransform::OwnSpace() const {
    // A canvas owns the rect of its own object: it is always the screen.
    if (const auto* canvas = GetGameObject().GetComponent<Canvas>()) {
        return CanvasSpace(*canvas);
    }
    return ChildOf(ParentSpace());
}

RectTransform::Space RectTransform::ParentSpace() const {
    // Ancestors with neither a canvas nor a rect are passed over, and their local scale has no
    // effect.
    for (const Transform* t = GetTransform().Parent(); t != nullptr; t = t->Parent()) {
        const GameObject& go = t->GetGameObject();
        if (const auto* canvas = go.GetComponent<Canvas>()) {
            return CanvasSpace(*canvas);
        }
        if (const auto* rect = go.GetComponent<RectTransform>()) {
            return rect->OwnSpace();
        }
    }
    return ScreenSpace(GetEngine().GetInput().ScreenSize());
}

RectTransform::Space RectTransform::CanvasSpace(const Canvas& canvas) {
    const float scale = canvas.ScaleFactor();
    Space space;
    space.scale = {scale, scale};
    space.rectSize = canvas.ScreenSize() / scale;
    return space;
}

RectTransform::Space RectTransform::ScreenSpace(Vec2 screenSize) {
    Space space;
    space.rectSize = screenSize;
    return space;
}

} // namespace holdout
