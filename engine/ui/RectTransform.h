#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/Rect.h"

namespace holdout {

class Canvas;

// Where a UI element sits inside its parent's rectangle. Everything is in canvas pixels (the canvas's
// reference resolution), origin top-left, y down; anchors and pivot are fractions of the parent rect
// with (0,0) at its top-left. The parent rect is the nearest ancestor's RectTransform, or the canvas.
//
// The element's size is the span between its anchors plus sizeDelta; anchoredPosition places its pivot
// relative to the point the anchors give for that pivot. So anchors (0,0)-(1,1) with sizeDelta (0,0)
// stretch over the parent, and equal anchors give a fixed-size box hung from one point of it.
//
// The GameObject's local scale (x, y) scales the element and its children about its pivot, which is what
// pop and pulse animations use; rotation and z are ignored by the UI.
class RectTransform final : public Component {
public:
    Vec2 AnchorMin() const { return _anchorMin; }
    void SetAnchorMin(Vec2 anchor) { _anchorMin = anchor; }
    Vec2 AnchorMax() const { return _anchorMax; }
    void SetAnchorMax(Vec2 anchor) { _anchorMax = anchor; }
    Vec2 Pivot() const { return _pivot; }
    void SetPivot(Vec2 pivot) { _pivot = pivot; }
    Vec2 AnchoredPosition() const { return _anchoredPosition; }
    void SetAnchoredPosition(Vec2 position) { _anchoredPosition = position; }
    Vec2 SizeDelta() const { return _sizeDelta; }
    void SetSizeDelta(Vec2 sizeDelta) { _sizeDelta = sizeDelta; }

    // Shorthands for the two common layouts.
    void SetAnchors(Vec2 anchorMin, Vec2 anchorMax) {
        _anchorMin = anchorMin;
        _anchorMax = anchorMax;
    }
    // Stretch over the parent, inset by `insetMin` from its top-left and `insetMax` from its bottom-right.
    void Stretch(Vec2 insetMin = {0.0f, 0.0f}, Vec2 insetMax = {0.0f, 0.0f});

    // A coordinate frame of the UI: local point p is at screen point origin + p * scale, and the frame's
    // own rectangle spans rectMin .. rectMin + rectSize in local units.
    struct Space {
        Vec2 origin{0.0f, 0.0f};
        Vec2 scale{1.0f, 1.0f};
        Vec2 rectMin{0.0f, 0.0f};
        Vec2 rectSize{0.0f, 0.0f};

        Rect ScreenRect() const {
            return Rect::FromCorners(origin + rectMin * scale, origin + (rectMin + rectSize) * scale);
        }
    };

    // The element's rectangle on screen, computed through its parents up to the canvas.
    Rect ScreenRect() const { return OwnSpace().ScreenRect(); }
    // Size in canvas pixels (before the canvas scale).
    Vec2 LocalSize() const { return OwnSpace().rectSize; }
    // Screen pixels per unit of anchoredPosition: the canvas scale times the parents' local scales.
    Vec2 ParentScreenScale() const { return ParentSpace().scale; }

    // The frame this element defines, given the frame of its parent rect; the UI walk uses it to lay out
    // a whole tree in one pass.
    Space ChildOf(const Space& parent) const;
    Space OwnSpace() const;
    Space ParentSpace() const;

    // The frame of a canvas: the whole screen in canvas pixels.
    static Space CanvasSpace(const Canvas& canvas);
    // The frame used when an element has no canvas above it: the screen, unscaled.
    static Space ScreenSpace(Vec2 screenSize);

private:
    Vec2 _anchorMin{0.5f, 0.5f};
    Vec2 _anchorMax{0.5f, 0.5f};
    Vec2 _pivot{0.5f, 0.5f};
    Vec2 _anchoredPosition{0.0f, 0.0f};
    Vec2 _sizeDelta{100.0f, 100.0f};
};

} // namespace holdout
