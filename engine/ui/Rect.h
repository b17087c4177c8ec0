#pragma once

#include "engine/core/Math.h"

namespace holdout {

// An axis-aligned rectangle in screen pixels (origin top-left, y down). Half-open, so two elements that
// share an edge never both contain a point on it.
struct Rect {
    Vec2 min{0.0f, 0.0f};
    Vec2 max{0.0f, 0.0f};

    static Rect FromMinSize(Vec2 min, Vec2 size) { return {min, min + size}; }
    // The rectangle spanned by two corners given in any order (a negative size flips them).
    static Rect FromCorners(Vec2 a, Vec2 b) { return {glm::min(a, b), glm::max(a, b)}; }

    float Width() const { return max.x - min.x; }
    float Height() const { return max.y - min.y; }
    Vec2 Size() const { return max - min; }
    Vec2 Center() const { return (min + max) * 0.5f; }
    bool IsEmpty() const { return !(max.x > min.x && max.y > min.y); }

    bool Contains(Vec2 p) const { return p.x >= min.x && p.x < max.x && p.y >= min.y && p.y < max.y; }

    // The overlap of two rectangles; empty (min == max) when they do not overlap.
    static Rect Intersect(const Rect& a, const Rect& b) {
        const Vec2 lo = glm::max(a.min, b.min);
        const Vec2 hi = glm::max(lo, glm::min(a.max, b.max));
        return {lo, hi};
    }

    friend bool operator==(const Rect&, const Rect&) = default;
};

} // namespace holdout
