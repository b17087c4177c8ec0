#pragma once

#include <vector>

#include "engine/core/Math.h"

namespace holdout {

// A smooth path through a list of points (uniform Catmull-Rom, end points doubled so the curve starts
// and ends on them). The curve is sampled into a polyline and positions are looked up by distance along
// it, so a tween moving through fractions 0..1 at a steady rate moves at a steady speed, however
// unevenly the points are spaced.
class CatmullRomPath {
public:
    static constexpr int SubdivisionsPerSegment = 10;

    // Throws std::invalid_argument for fewer than two points.
    explicit CatmullRomPath(std::vector<Vec3> points);

    // Position at `fraction` (clamped to 0..1) of the path's length.
    Vec3 PointAt(float fraction) const;
    // Unit direction of travel at `fraction`; zero where the path has no length.
    Vec3 TangentAt(float fraction) const;

    float Length() const { return _length; }
    const std::vector<Vec3>& ControlPoints() const { return _points; }
    // The polyline the lengths were measured on; every control point is one of its vertices.
    const std::vector<Vec3>& Samples() const { return _samples; }

private:
    struct Location {
        size_t sample; // polyline segment [sample, sample + 1]
        float along;   // 0..1 within that polyline segment
    };
    Location Locate(float fraction) const;
    Vec3 CurveDerivative(size_t segment, float t) const;

    std::vector<Vec3> _points;
    std::vector<Vec3> _samples;
    std::vector<float> _distances; // distance along the polyline at each sample
    float _length = 0.0f;
};

} // namespace holdout
