#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/Rect.h"

namespace holdout {

class RectTransform;

// A draggable list or page: dragging moves `content` inside `viewport` (this object's own rect when no
// viewport is set), clamped so the content never leaves a gap inside the viewport. Content smaller than
// the viewport stays pinned to its top-left. The viewport also clips what is drawn and hit inside it.
//
// The normalized position is 0 when the content's left / top edge is at the viewport's and 1 when its
// right / bottom edge is, following the UI's y-down convention.
class ScrollRect final : public Behaviour {
public:
    const Ref<RectTransform>& Content() const { return _content; }
    void SetContent(Ref<RectTransform> content) { _content = std::move(content); }
    const Ref<RectTransform>& Viewport() const { return _viewport; }
    void SetViewport(Ref<RectTransform> viewport) { _viewport = std::move(viewport); }
    bool Horizontal() const { return _horizontal; }
    void SetHorizontal(bool horizontal) { _horizontal = horizontal; }
    bool Vertical() const { return _vertical; }
    void SetVertical(bool vertical) { _vertical = vertical; }

    Vec2 NormalizedPosition() const;
    // Scrolls both axes, whether or not dragging is allowed along them.
    void SetNormalizedPosition(Vec2 position);

    // Moves the content by a pointer movement in screen pixels along the allowed axes, then clamps it.
    void ScrollBy(Vec2 screenDelta);
    // Puts the content back inside its bounds, after it was resized for example.
    void Clamp();

    Rect ViewportRect() const;

private:
    // Moves the content by `screenDelta` without clamping.
    void MoveContent(Vec2 screenDelta);

    Ref<RectTransform> _content;
    Ref<RectTransform> _viewport;
    bool _horizontal = false;
    bool _vertical = true;
};

} // namespace holdout
