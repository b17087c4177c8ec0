#include "engine/tween/CatmullRomPath.h"

#include <algorithm>
#include <stdexcept>

namespace holdout {
namespace {

// The four points around segment i (between points i and i + 1); the ends repeat themselves.
struct Span {
    Vec3 p0, p1, p2, p3;
};

Span SpanOf(const std::vector<Vec3>& points, size_t i) {
    const size_t last = points.size() - 1;
    return {points[i == 0 ? 0 : i - 1], points[i], points[i + 1], points[std::min(i + 2, last)]};
}

Vec3 CurvePoint(const Span& s, float t) {
    const float t2 = t * t;
    const float t3 = t2 * t;
    return 0.5f * ((2.0f * s.p1) + (s.p2 - s.p0) * t + (2.0f * s.p0 - 5.0f * s.p1 + 4.0f * s.p2 - s.p3) * t2 +
                   (-s.p0 + 3.0f * s.p1 - 3.0f * s.p2 + s.p3) * t3);
}

} // namespace

CatmullRomPath::CatmullRomPath(std::vector<Vec3> points) : _points(std::move(points)) {
    if (_points.size() < 2) {
        throw std::invalid_argument("a path needs at least two points");
    }
    const size_t segments = _points.size() - 1;
    _samples.reserve(segments * SubdivisionsPerSegment + 1);
    for (size_t i = 0; i < segments; ++i) {
        const Span span = SpanOf(_points, i);
        // The first sample of each segment is its control point exactly, not the formula's rounding of it.
        _samples.push_back(span.p1);
        for (int k = 1; k < SubdivisionsPerSegment; ++k) {
            _samples.push_back(CurvePoint(span, static_cast<float>(k) / SubdivisionsPerSegment));
        }
    }
    _samples.push_back(_points.back());

    _distances.resize(_samples.size());
    _distances[0] = 0.0f;
    for (size_t i = 1; i < _samples.size(); ++i) {
        _distances[i] = _distances[i - 1] + glm::length(_samples[i] - _samples[i - 1]);
    }
    _length = _distances.back();
}

CatmullRomPath::Location CatmullRomPath::Locate(float fraction) const {
    const size_t lastSegment = _samples.size() - 2;
    if (_length <= 0.0f) {
        return {0, 0.0f};
    }
    const float distance = math::Clamp01(fraction) * _length;
    // First sample strictly beyond the distance; the polyline segment ends there.
    auto it = std::upper_bound(_distances.begin(), _distances.end(), distance);
    size_t end = static_cast<size_t>(it - _distances.begin());
    if (end == 0) {
        return {0, 0.0f};
    }
    if (end >= _samples.size()) {
        return {lastSegment, 1.0f};
    }
    const size_t start = end - 1;
    const float span = _distances[end] - _distances[start];
    return {start, span > 0.0f ? (distance - _distances[start]) / span : 0.0f};
}

Vec3 CatmullRomPath::PointAt(float fraction) const {
    const Location at = Locate(fraction);
    if (at.along >= 1.0f) {
        return _samples[at.sample + 1];
    }
    return math::Lerp(_samples[at.sample], _samples[at.sample + 1], at.along);
}

Vec3 CatmullRomPath::CurveDerivative(size_t segment, float t) const {
    const Span s = SpanOf(_points, segment);
    const float t2 = t * t;
    return 0.5f * ((s.p2 - s.p0) + 2.0f * (2.0f * s.p0 - 5.0f * s.p1 + 4.0f * s.p2 - s.p3) * t +
                   3.0f * (-s.p0 + 3.0f * s.p1 - 3.0f * s.p2 + s.p3) * t2);
}

Vec3 CatmullRomPath::TangentAt(float fraction) const {
    if (_length <= 0.0f) {
        return Vec3(0.0f);
    }
    // The curve's own derivative turns smoothly where the polyline would jump from one chord to the next;
    // the polyline's chord is the fallback where the derivative vanishes (a doubled end point, a cusp).
    const Location at = Locate(fraction);
    const size_t segment = at.sample / SubdivisionsPerSegment;
    const float t = (static_cast<float>(at.sample % SubdivisionsPerSegment) + at.along) / SubdivisionsPerSegment;
    Vec3 d = CurveDerivative(segment, t);
    if (glm::length(d) < 1e-6f) {
        d = _samples[at.sample + 1] - _samples[at.sample];
    }
    const float len = glm::length(d);
    return len < 1e-6f ? Vec3(0.0f) : d / len;
}

} // namespace holdout
