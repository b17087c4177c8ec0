/*
 * Checks the distance from a shape to a ray that starts at a point and rises straight up, and the
 * step that places a local shape in the world. Small builders make a box, sphere or capsule and
 * `At` places it with a position, Euler angles and a scale. The distance is tested twice: against
 * a sampled search over seeded random shapes, and against cases worked out by hand. The search
 * rests on `PointDistance`, which reads the placed shape's fields directly, so a wrong placement
 * is not seen there and has its own test at the end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "engine/physics/WorldShape.h"

namespace holdout {
namespace {

// The builders fill the fields their kind does not need with fixed values, here radius 0.5, height
// 2 and axis 1.
LocalShape Box(Vec3 size, Vec3 center = Vec3(0.0f)) {
    return {ShapeKind::Box, center, size, 0.5f, 2.0f, 1};
}
LocalShape Sphere(float radius, Vec3 center = Vec3(0.0f)) {
    return {ShapeKind::Sphere, center, Vec3(1.0f), radius, 2.0f, 1};
}
// `axis` is an index: 0 lays the capsule along x, 1 stands it along y and 2 points it along z.
// `height` includes the round caps.
LocalShape Capsule(float radius, float height, int axis, Vec3 center = Vec3(0.0f)) {
    return {ShapeKind::Capsule, center, Vec3(1.0f), radius, height, axis};
}
WorldShape At(const LocalShape& local, Vec3 position, Vec3 euler = Vec3(0.0f), Vec3 scale = Vec3(1.0f)) {
    return WorldShape::Place(local, position, math::FromEuler(euler), scale);
}

// Distance from a point to the shape, computed the plain way, independent of the code under test.
float PointDistance(const WorldShape& s, const Vec3& p) {
    switch (s.kind) {
    case ShapeKind::Sphere:
        return std::max(0.0f, glm::length(p - s.center) - s.radius);
    case ShapeKind::Capsule: {
        const Vec3 a = s.center - s.axis * s.halfSegment;
        const Vec3 ab = s.axis * (2.0f * s.halfSegment);
        const float len2 = glm::dot(ab, ab);
        // A capsule no longer than its caps has a zero-length segment, so the division is skipped
        // and t = 0 makes it a sphere about its centre.
        const float t = len2 > 0.0f ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
        return std::max(0.0f, glm::length(p - (a + ab * t)) - s.radius);
    }
    case ShapeKind::Box: {
        // For a unit quaternion the conjugate is the inverse, so this turns the point into the
        // box's own axes, where each axis can be compared with its half extent.
        const Vec3 local = glm::conjugate(s.rotation) * (p - s.center);
        const Vec3 outside = glm::max(glm::abs(local) - s.halfExtents, Vec3(0.0f));
        return glm::length(outside);
    }
    }
    return 0.0f;
}

// The ray's distance by brute force: dense samples up the ray, then a fine search around the best.
// Within `Slack` of the true minimum (the distance changes by at most one unit per unit of rise).
constexpr float Slack = 2e-3f;
float SampledRayDistance(const WorldShape& s, const Vec3& origin) {
    const float top = s.ComputeBounds().Max().y;
    // Above the top of the bounds the distance only grows, so the search may stop there. The extra
    // unit keeps the span above zero when the origin is already higher than the shape.
    const float span = std::max(0.0f, top - origin.y) + 1.0f;
    const int samples = 4000;
    float best = PointDistance(s, origin);
    float bestT = 0.0f;
    for (int i = 0; i <= samples; ++i) {
        const float t = span * static_cast<float>(i) / samples;
        const float d = PointDistance(s, origin + Vec3(0.0f, t, 0.0f));
        if (d < best) {
            best = d;
            bestT = t;
        }
    }
    const float step = span / samples;
    // Covers one coarse step to each side of the best sample in 1/200 of that step. Clamping t at
    // 0 keeps the search from looking below the origin, which is not part of the ray.
    for (int i = -200; i <= 200; ++i) {
        const float t = std::max(0.0f, bestT + step * static_cast<float>(i) / 200.0f);
        best = std::min(best, PointDistance(s, origin + Vec3(0.0f, t, 0.0f)));
    }
    return best;
}

TEST(WorldShapeTest, DistanceToTheUpwardRayMatchesABruteForceSearchOverRandomShapes) {
    std::mt19937 rng(20240611);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    std::uniform_real_distribution<float> size(0.05f, 3.0f);
    std::uniform_real_distribution<float> angle(0.0f, 360.0f);
    int touching = 0;
    for (int i = 0; i < 600; ++i) {
        LocalShape local;
        // Kind, turn and scale cycle with periods 3, 5 and 4. These share no factor, so each of
        // the 60 combinations comes up 10 times in the 600 cases.
        switch (i % 3) {
        case 0:
            local = Box(Vec3(size(rng), size(rng), size(rng)), Vec3(unit(rng), unit(rng), unit(rng)));
            break;
        case 1:
            local = Sphere(size(rng), Vec3(unit(rng), unit(rng), unit(rng)));
            break;
        default:
            local = Capsule(size(rng) * 0.5f, size(rng) * 2.0f, static_cast<int>(rng() % 3));
            break;
        }
        // Upright now and then (unturned, or turned about y only): a vertical capsule or a standing box
        // lies parallel to the ray.
        const Vec3 euler = i % 5 == 0   ? Vec3(0.0f)
                           : i % 5 == 1 ? Vec3(0.0f, angle(rng), 0.0f)
                                        : Vec3(angle(rng), angle(rng), angle(rng));
        const Vec3 scale = i % 4 == 0 ? Vec3(size(rng), size(rng), size(rng)) : Vec3(1.0f);
        const WorldShape shape = At(local, Vec3(unit(rng) * 3.0f, unit(rng) * 3.0f, unit(rng) * 3.0f), euler, scale);
        const Vec3 origin(unit(rng) * 4.0f, unit(rng) * 6.0f, unit(rng) * 4.0f);
        const float exact = shape.DistanceToUpwardRay(origin);
        const float sampled = SampledRayDistance(shape, origin);
        // Sampled points lie on the ray, so their best distance cannot be below the true minimum.
        // That is why this side allows only rounding error while the other allows `Slack`.
        EXPECT_LE(exact, sampled + 1e-4f) << "case " << i << ": no closer than some point of the ray";
        EXPECT_GE(exact, sampled - Slack) << "case " << i << ": the minimum itself";
        touching += exact == 0.0f ? 1 : 0;
    }
    EXPECT_GT(touching, 30) << "the cases should include rays that pass through shapes";
}

TEST(WorldShapeTest, TheColumnRisesWithoutLimitButReachesOnlyTheRadiusBelowItsSource) {
    struct Case {
        const char* what;
        WorldShape shape;
        float expected;
    };
    const Vec3 source(0.0f);
    // Above the source only the sideways distance counts: the sphere 500 up and 1.5 aside gives
    // 1.5 - 0.5 = 1. Below it the distance is measured to the source itself: the sphere at (3, -4)
    // is 5 away, less its radius, so 4.5.
    for (const Case& c : {
             Case{"sphere far above", At(Sphere(0.5f), Vec3(1.5f, 500.0f, 0.0f)), 1.0f},
             Case{"sphere below, straight down", At(Sphere(0.5f), Vec3(0.0f, -3.0f, 0.0f)), 2.5f},
             Case{"sphere below and aside", At(Sphere(0.5f), Vec3(3.0f, -4.0f, 0.0f)), 4.5f},
             Case{"sphere level", At(Sphere(1.0f), Vec3(0.0f, 0.0f, 3.0f)), 2.0f},
             Case{"vertical capsule beside", At(Capsule(0.5f, 4.0f, 1), Vec3(2.0f, 10.0f, 0.0f)), 1.5f},
             Case{"vertical capsule below", At(Capsule(0.5f, 4.0f, 1), Vec3(0.0f, -5.0f, 0.0f)), 3.0f},
             Case{"lying capsule crossing above", At(Capsule(0.25f, 10.0f, 0), Vec3(0.0f, 3.0f, 0.0f)), 0.0f},
             Case{"box containing the source", At(Box(Vec3(2.0f)), Vec3(0.5f, 0.0f, 0.0f)), 0.0f},
             Case{"box overhead", At(Box(Vec3(1.0f)), Vec3(0.0f, 50.0f, 0.0f)), 0.0f},
             Case{"box aside", At(Box(Vec3(2.0f)), Vec3(4.0f, 1.0f, 0.0f)), 3.0f},
             Case{"box corner first, turned 45 degrees", At(Box(Vec3(2.0f)), Vec3(3.0f, 5.0f, 0.0f), Vec3(0, 45, 0)),
                  3.0f - std::sqrt(2.0f)},
             Case{"box below the source", At(Box(Vec3(2.0f)), Vec3(0.0f, -4.0f, 0.0f)), 3.0f},
             Case{"box below and aside: its top corner", At(Box(Vec3(2.0f)), Vec3(4.0f, -4.0f, 0.0f)),
                  std::sqrt(9.0f + 9.0f)},
         }) {
        EXPECT_NEAR(c.shape.DistanceToUpwardRay(source), c.expected, 1e-4f) << c.what;
    }
}

TEST(WorldShapeTest, PlacementAppliesScaleRotationAndCentreAndBoundsEncloseTheShape) {
    // Size (2, 1, 6) times scale (2, 3, 1) is (4, 3, 6), so the half extents are (2, 1.5, 3). The
    // scale is applied in the box's own axes, before the turn.
    const WorldShape box = At(Box(Vec3(2.0f, 1.0f, 6.0f), Vec3(0.0f, 1.0f, 0.0f)), Vec3(10.0f, 0.0f, 0.0f),
                              Vec3(0.0f, 90.0f, 0.0f), Vec3(2.0f, 3.0f, 1.0f));
    EXPECT_NEAR(box.center.y, 3.0f, 1e-5f) << "the centre is scaled too";
    EXPECT_EQ(box.halfExtents, Vec3(2.0f, 1.5f, 3.0f));
    const Bounds bounds = box.ComputeBounds();
    EXPECT_NEAR(bounds.extents.x, 3.0f, 1e-5f) << "turned a quarter about y: x and z swap";
    EXPECT_NEAR(bounds.extents.z, 2.0f, 1e-5f);

    const WorldShape capsule = At(Capsule(0.5f, 3.0f, 2), Vec3(0.0f), Vec3(0.0f), Vec3(2.0f, 1.0f, 1.0f));
    EXPECT_FLOAT_EQ(capsule.radius, 1.0f) << "the larger of the two scales across the axis";
    // Half the height less the radius after scaling: 3 / 2 - 1 = 0.5. Adding the cap back gives
    // the 1.5 expected of the bounds.
    EXPECT_FLOAT_EQ(capsule.halfSegment, 0.5f) << "height 3 along z, less the scaled radius";
    EXPECT_NEAR(capsule.ComputeBounds().extents.z, 1.5f, 1e-5f);
    const WorldShape squat = At(Capsule(1.0f, 1.0f, 1), Vec3(0.0f));
    EXPECT_FLOAT_EQ(squat.halfSegment, 0.0f) << "shorter than its caps: a sphere";
    // The scale with the largest magnitude wins and its sign is dropped: 0.5 * 4 = 2.
    EXPECT_FLOAT_EQ(At(Sphere(0.5f), Vec3(0.0f), Vec3(0.0f), Vec3(1.0f, -4.0f, 2.0f)).radius, 2.0f);

    // Round trip through a body's frame.
    const Quat frame = math::FromEuler(Vec3(10.0f, 20.0f, 30.0f));
    const WorldShape back = box.RelativeTo(Vec3(1.0f, 2.0f, 3.0f), frame).Moved(Vec3(1.0f, 2.0f, 3.0f), frame);
    EXPECT_LT(glm::length(back.center - box.center), 1e-4f);
    // A quaternion and its negative are the same rotation, so the dot product may come out near -1
    // as well as 1.
    EXPECT_GT(std::abs(glm::dot(back.rotation, box.rotation)), 0.99999f);
}

} // namespace
} // namespace holdout
