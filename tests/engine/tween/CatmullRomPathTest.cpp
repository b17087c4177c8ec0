#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "engine/tween/CatmullRomPath.h"
#include "tests/engine/tween/TweenTestHelpers.h"

namespace holdout {
namespace {

using testing::ExpectNear;
using testing::NearestApproach;
using testing::Winding;

TEST(CatmullRomPathTest, PassesThroughEveryPointAtASteadySpeed) {
    const std::vector<Vec3> points = Winding();
    const CatmullRomPath path(points);
    EXPECT_EQ(path.PointAt(0.0f), points.front());
    EXPECT_EQ(path.PointAt(1.0f), points.back());
    EXPECT_EQ(path.PointAt(-1.0f), points.front());
    EXPECT_EQ(path.PointAt(2.0f), points.back());

    constexpr int Steps = 2000;
    std::vector<Vec3> trail;
    for (int i = 0; i <= Steps; ++i) {
        trail.push_back(path.PointAt(static_cast<float>(i) / Steps));
    }
    const float stride = path.Length() / Steps;
    for (const Vec3& point : points) {
        EXPECT_LE(NearestApproach(trail, point), stride * 0.51f);
    }
    // Equal steps of fraction cover equal distance, although the points are spaced very unevenly.
    for (int i = 1; i <= Steps; ++i) {
        EXPECT_NEAR(glm::length(trail[i] - trail[i - 1]), stride, stride * 0.02f) << "step " << i;
    }
    // The curve bends, so it is longer than the straight lines between the points.
    float chords = 0.0f;
    for (size_t i = 1; i < points.size(); ++i) {
        chords += glm::length(points[i] - points[i - 1]);
    }
    EXPECT_GT(path.Length(), chords);
}

TEST(CatmullRomPathTest, TangentFollowsTheDirectionOfTravel) {
    const CatmullRomPath path(Winding());
    for (int i = 0; i < 100; ++i) {
        const float f = static_cast<float>(i) / 100.0f;
        const Vec3 travel = glm::normalize(path.PointAt(f + 0.005f) - path.PointAt(f));
        // The curve's tangent, not the polyline chord it moves along: a few degrees apart at tight bends.
        EXPECT_GT(glm::dot(path.TangentAt(f), travel), 0.95f) << "at " << f;
        EXPECT_NEAR(glm::length(path.TangentAt(f)), 1.0f, 1e-5f);
    }
    const CatmullRomPath line({Vec3(0.0f), Vec3(0.0f, 0.0f, 3.0f)});
    ExpectNear(line.TangentAt(0.0f), math::Forward);
    ExpectNear(line.TangentAt(1.0f), math::Forward);
    ExpectNear(line.PointAt(0.5f), Vec3(0.0f, 0.0f, 1.5f));
}

TEST(CatmullRomPathTest, DegenerateInput) {
    EXPECT_THROW(CatmullRomPath({Vec3(1.0f)}), std::invalid_argument);
    const CatmullRomPath still({Vec3(1.0f), Vec3(1.0f)});
    EXPECT_EQ(still.Length(), 0.0f);
    EXPECT_EQ(still.PointAt(0.5f), Vec3(1.0f));
    EXPECT_EQ(still.TangentAt(0.5f), Vec3(0.0f));
}

} // namespace
} // namespace holdout
