#pragma once

#include "engine/core/Math.h"

namespace holdout {

// Where the segment a + t d, t in [0, end], comes nearest an origin-centred box of half extents `e` (all in
// the box's frame), and the squared distance there. When the segment passes through the box, `t` is the
// middle of its inside part, the deepest point a contact wants.
struct SegmentBoxNearest {
    float t = 0.0f;
    float distanceSquared = 0.0f;
};

SegmentBoxNearest NearestOnSegmentToBox(const Vec3& a, const Vec3& d, const Vec3& e, float end);

// Squared distance from a point to an origin-centred box, in the box's frame.
float BoxDistanceSquared(const Vec3& p, const Vec3& half);

} // namespace holdout
