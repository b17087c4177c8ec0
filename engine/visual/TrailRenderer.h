#pragma once

#include <deque>

#include "engine/content/TypeBuilderFwd.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace holdout {

// A fading ribbon behind a moving object (a bullet, a thrown grenade). It remembers where its object was
// for the last `time` seconds of game time; the renderer draws a strip through those points, widest and
// most opaque at the object. A pooled projectile that is switched off and on again starts a fresh trail,
// so it never draws a streak from where it was last used.
class TrailRenderer final : public Behaviour {
public:
    struct Point {
        Vec3 position{0.0f};
        double time = 0.0;
    };

    static void Describe(TypeBuilder<TrailRenderer>& t);

    float Time() const { return _time; }
    void SetTime(float seconds) { _time = seconds; }
    float Width() const { return _width; }
    void SetWidth(float width) { _width = width; }
    Color StartColor() const { return _startColor; }
    void SetStartColor(Color color) { _startColor = color; }
    Color EndColor() const { return _endColor; }
    void SetEndColor(Color color) { _endColor = color; }

    // Oldest first; the last point is the object's position as of the last frame.
    const std::deque<Point>& Points() const { return _points; }
    void Clear() { _points.clear(); }
    // 0 at the head (now) .. 1 at the oldest point still kept.
    float AgeFraction(const Point& point, double now) const;

    // Records the object's position, dropping points older than Time(); LateUpdate calls it each frame.
    void Sample(const Vec3& position, double now);

    void OnEnable() override { Clear(); }
    void LateUpdate() override;

private:
    float _time = 0.25f;
    float _width = 0.12f;
    float _minVertexDistance = 0.05f;
    Color _startColor{1.0f, 0.9f, 0.4f, 1.0f};
    Color _endColor{1.0f, 0.5f, 0.1f, 0.0f};
    std::deque<Point> _points;
};

} // namespace holdout
