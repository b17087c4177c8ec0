/*
 * Scrolls by shifting the content's anchored position, measuring on screen rectangles. ScrollBy
 * moves first and lets Clamp measure the result and undo any overshoot, while
 * SetNormalizedPosition aims at a target already within bounds. All of them end in MoveContent,
 * which converts screen pixels to the units of the content's parent. Without content nothing moves
 * and the normalized position reads zero.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace holdout {

namespace {

// How far (screen pixels) the content must move along one axis to sit inside the viewport.
float Correction(float contentMin, float contentMax, float viewMin, float viewMax) {
    if (contentMax - contentMin <= viewMax - viewMin) {
        return viewMin - contentMin;
    }
    // In a view from 0 to 100, content at 20 to 220 moves by -20 and content at -150 to 50 moves
    // by 50.
    if (contentMin > viewMin) {
        return viewMin - contentMin;
    }
    if (contentMax < viewMax) {
        return viewMax - contentMax;
    }
    return 0.0f;
}

float Normalized(float contentMin, float contentMax, float viewMin, float viewMax) {
    const float range = (contentMax - contentMin) - (viewMax - viewMin);
    // Content that fits has no range to divide by and reads 0. Content from -50 to 150 in a view
    // from 0 to 100 reads 50 / 100 = 0.5.
    return range > 0.0f ? std::clamp((viewMin - contentMin) / range, 0.0f, 1.0f) : 0.0f;
}

} // namespace

Rect ScrollRect::ViewportRect() const {
    if (const RectTransform* viewport = _viewport.Get()) {
        return viewport->ScreenRect();
    }
    const auto* own = GetGameObject().GetComponent<RectTransform>();
    return own != nullptr ? own->ScreenRect() : Rect{};
}

Vec2 ScrollRect::NormalizedPosition() const {
    const RectTransform* content = _content.Get();
    if (content == nullptr) {
        return {0.0f, 0.0f};
    }
    const Rect c = content->ScreenRect();
    const Rect v = ViewportRect();
    return {Normalized(c.min.x, c.max.x, v.min.x, v.max.x), Normalized(c.min.y, c.max.y, v.min.y, v.max.y)};
}

void ScrollRect::SetNormalizedPosition(Vec2 position) {
    const RectTransform* content = _content.Get();
    if (content == nullptr) {
        return;
    }
    const Rect c = content->ScreenRect();
    const Rect v = ViewportRect();
    const Vec2 range = glm::max(c.Size() - v.Size(), Vec2{0.0f, 0.0f});
    // Scrolling forward moves the content backwards: at 0.25 of a range of 200, its near edge lies
    // 50 pixels before the viewport's.
    const Vec2 target = v.min - glm::clamp(position, Vec2{0.0f, 0.0f}, Vec2{1.0f, 1.0f}) * range;
    MoveContent(target - c.min);
}

void ScrollRect::ScrollBy(Vec2 screenDelta) {
    const Vec2 allowed{_horizontal ? screenDelta.x : 0.0f, _vertical ? screenDelta.y : 0.0f};
    MoveContent(allowed);
    Clamp();
}

void ScrollRect::Clamp() {
    const RectTransform* content = _content.Get();
    if (content == nullptr) {
        return;
    }
    const Rect c = content->ScreenRect();
    const Rect v = ViewportRect();
    const Vec2 correction{_horizontal ? Correction(c.min.x, c.max.x, v.min.x, v.max.x) : 0.0f,
                          _vertical ? Correction(c.min.y, c.max.y, v.min.y, v.max.y) : 0.0f};
    MoveContent(correction);
}

void ScrollRect::MoveContent(Vec2 screenDelta) {
    RectTransform* content = _content.Get();
    if (content == nullptr || screenDelta == Vec2{0.0f, 0.0f}) {
        return;
    }
    const Vec2 scale = content->ParentScreenScale();
    // Under a parent scale of 2, 30 screen pixels become 15 units. An axis scaled to zero is left
    // where it is, avoiding a division by zero.
    const Vec2 local{scale.x != 0.0f ? screenDelta.x / scale.x : 0.0f,
                     scale.y != 0.0f ? screenDelta.y / scale.y : 0.0f};
    content->SetAnchoredPosition(content->AnchoredPosition() + local);
}

} // namespace holdout
