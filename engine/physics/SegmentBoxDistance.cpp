#include "engine/physics/SegmentBoxDistance.h"

#include <algorithm>
#include <cmath>

namespace holdout {

float BoxDistanceSquared(const Vec3& p, const Vec3& half) {
    float sum = 0.0f;
    for (int i = 0; i < 3; ++i) {
        const float out = std::abs(p[i]) - half[i];
        if (out > 0.0f) {
            sum += out * out;
        }
    }
    return sum;
}

namespace {

// The axis a segment runs along when it moves along at most one of the box's axes, else -1.
int SoleAxis(const Vec3& d) {
    const int moving = (d.x != 0.0f ? 1 : 0) + (d.y != 0.0f ? 1 : 0) + (d.z != 0.0f ? 1 : 0);
    if (moving > 1) {
        return -1;
    }
    return d.x != 0.0f ? 0 : (d.z != 0.0f ? 2 : 1);
}

} // namespace

SegmentBoxNearest NearestOnSegmentToBox(const Vec3& a, const Vec3& d, const Vec3& e, float end) {
    // A segment along one of the box's axes that starts beyond a face and points away from it (a standing
    // capsule over the ground) is nearest at its start: across that axis nothing changes, along it the gap
    // only grows, in float arithmetic too. The search below finds the same at several times the cost.
    if (const int k = SoleAxis(d); k >= 0 && ((a[k] > e[k] && d[k] >= 0.0f) || (a[k] < -e[k] && d[k] <= 0.0f))) {
        const float atStart = BoxDistanceSquared(a, e);
        if (atStart > 0.0f) {
            return {0.0f, atStart};
        }
    }
    // The squared distance is a sum of per-axis terms, each zero or a quadratic in t, switching where the
    // segment crosses a face plane; between two switches it is one convex quadratic, minimised exactly.
    float breaks[8];
    int count = 0;
    breaks[count++] = 0.0f;
    for (int i = 0; i < 3; ++i) {
        if (d[i] == 0.0f) {
            continue;
        }
        for (const float side : {-e[i], e[i]}) {
            const float t = (side - a[i]) / d[i];
            if (t > 0.0f && t < end) {
                breaks[count++] = t;
            }
        }
    }
    breaks[count++] = end;
    // At most eight, so by insertion.
    for (int i = 1; i < count; ++i) {
        for (int j = i; j > 0 && breaks[j] < breaks[j - 1]; --j) {
            std::swap(breaks[j], breaks[j - 1]);
        }
    }
    SegmentBoxNearest best{0.0f, BoxDistanceSquared(a, e)};
    for (int k = 0; k + 1 < count; ++k) {
        const float t0 = breaks[k];
        const float t1 = breaks[k + 1];
        const float mid = 0.5f * (t0 + t1);
        float quad = 0.0f;   // coefficient of t^2
        float linear = 0.0f; // coefficient of t
        for (int i = 0; i < 3; ++i) {
            const float q = a[i] + mid * d[i];
            if (q > e[i] || q < -e[i]) {
                const float offset = a[i] - (q > 0.0f ? e[i] : -e[i]);
                quad += d[i] * d[i];
                linear += 2.0f * offset * d[i];
            }
        }
        const float t = quad > 0.0f ? std::clamp(-linear / (2.0f * quad), t0, t1) : t0;
        for (const float candidate : {t, t1}) {
            const float value = BoxDistanceSquared(a + candidate * d, e);
            if (value < best.distanceSquared) {
                best = {candidate, value};
            }
        }
    }
    if (best.distanceSquared == 0.0f) {
        float first = end;
        float last = 0.0f;
        for (int k = 0; k < count; ++k) {
            if (BoxDistanceSquared(a + breaks[k] * d, e) == 0.0f) {
                first = std::min(first, breaks[k]);
                last = std::max(last, breaks[k]);
            }
        }
        if (first <= last) {
            best.t = 0.5f * (first + last);
        }
    }
    return best;
}

} // namespace holdout
