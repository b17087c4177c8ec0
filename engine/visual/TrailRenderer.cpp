/*
 * Keeps a queue of timed positions, fed once per LateUpdate, and tells how far each has aged.
 * Sample drops expired points at the front before it moves or adds the head at the back, which
 * keeps the queue in time order.
 */
#include "engine/visual/TrailRenderer.h"
#include "engine/content/TypeBuilder.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"

namespace holdout {

void TrailRenderer::Describe(TypeBuilder<TrailRenderer>& t) {
    t.Field("time", &TrailRenderer::_time).Min(0.0);
    t.Field("width", &TrailRenderer::_width).Min(0.0);
    t.Field("minVertexDistance", &TrailRenderer::_minVertexDistance).Min(0.0);
    t.Field("startColor", &TrailRenderer::_startColor);
    t.Field("endColor", &TrailRenderer::_endColor);
}

float TrailRenderer::AgeFraction(const Point& point, double now) const {
    // A zero lifetime counts as fully aged, which also avoids dividing by zero.
    if (_time <= 0.0f) {
        return 1.0f;
    }
    return std::clamp(static_cast<float>((now - point.time) / _time), 0.0f, 1.0f);
}

void TrailRenderer::Sample(const Vec3& position, double now) {
    while (!_points.empty() && now - _points.front().time > _time) {
        _points.pop_front();
    }
    // A slow or still object would pile up points on one spot: move the head instead.
    if (_points.size() >= 2 && glm::length(position - _points[_points.size() - 2].position) < _minVertexDistance) {
        // The distance is measured from the point before the head, so small steps add up. With a
        // minimum of 0.05 and steps of 0.02, the head moves at 0.04 and a new point is added at
        // 0.06.
        _points.back() = {position, now};
        return;
    }
    _points.push_back({position, now});
}

void TrailRenderer::LateUpdate() {
    Sample(GetTransform().Position(), GetEngine().GetTime().TimeSinceStart());
}

} // namespace holdout
