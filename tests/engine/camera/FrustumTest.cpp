/*
 * Checks the view frustum built by Frustum::FromMatrix: the direction, offset and scale of its
 * planes, the point test and the box test. Simple matrices come first, where the planes can be
 * worked out by hand. A randomised run then holds the box test against the point test under a
 * perspective camera matrix, and a zero matrix covers the degenerate case.
 */
#include <gtest/gtest.h>

#include <random>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/camera/Frustum.h"

namespace holdout {
namespace {

// The identity maps the cube -1..1 to itself, so its frustum is that cube: easy to reason about.
TEST(FrustumTest, IdentityMatrixGivesTheUnitClipCube) {
    const Frustum f = Frustum::FromMatrix(Mat4(1.0f));
    const struct {
        Frustum::Side side;
        Vec3 inwardNormal;
    } cases[] = {
        {Frustum::Side::Left, {1, 0, 0}}, {Frustum::Side::Right, {-1, 0, 0}}, {Frustum::Side::Bottom, {0, 1, 0}},
        {Frustum::Side::Top, {0, -1, 0}}, {Frustum::Side::Near, {0, 0, 1}},   {Frustum::Side::Far, {0, 0, -1}},
    };
    for (const auto& c : cases) {
        const Frustum::Plane& p = f.GetPlane(c.side);
        EXPECT_EQ(p.normal, c.inwardNormal) << static_cast<int>(c.side);
        // Normals point inward, so distance is positive inside. The right plane measures 1 - x: 1
        // at the origin, 0 at x = 1 and negative beyond.
        EXPECT_FLOAT_EQ(p.d, 1.0f) << static_cast<int>(c.side);
    }
    EXPECT_TRUE(f.ContainsPoint({0.9f, -0.9f, 0.9f}));
    EXPECT_FALSE(f.ContainsPoint({0, 0, 1.1f}));
}

TEST(FrustumTest, PlanesAreNormalisedSoDistancesAreInWorldUnits) {
    // A scaled matrix gives unnormalised rows; the planes must still measure true distances.
    const Frustum f = Frustum::FromMatrix(glm::scale(Mat4(1.0f), Vec3(0.5f, 2.0f, 4.0f)));
    EXPECT_NEAR(f.GetPlane(Frustum::Side::Right).Distance({0, 0, 0}), 2.0f, 1e-6f) << "x reaches 2";
    EXPECT_NEAR(f.GetPlane(Frustum::Side::Top).Distance({0, 0, 0}), 0.5f, 1e-6f) << "y reaches 0.5";
    // Measured from z = 0.2 rather than the origin, so 0.25 - 0.2 = 0.05 is left.
    EXPECT_NEAR(f.GetPlane(Frustum::Side::Far).Distance({0, 0, 0.2f}), 0.05f, 1e-6f) << "z reaches 0.25";
}

TEST(FrustumTest, BoxTestKeepsStraddlersAndDropsBoxesWhollyOutsideOnePlane) {
    const Frustum f = Frustum::FromMatrix(Mat4(1.0f));
    // Boxes are a centre and half sizes. The touching box spans x 1.0 to 2.0 and must pass; centre
    // 1.6 spans 1.1 to 2.1 and must fail.
    const struct {
        const char* name;
        Bounds box;
        bool pass;
    } cases[] = {
        {"inside", {{0, 0, 0}, {0.5f, 0.5f, 0.5f}}, true},
        {"enclosing", {{0, 0, 0}, {5, 5, 5}}, true},
        {"straddling a face", {{1.2f, 0, 0}, {0.5f, 0.5f, 0.5f}}, true},
        {"touching a face", {{1.5f, 0, 0}, {0.5f, 0.5f, 0.5f}}, true},
        {"outside +x", {{1.6f, 0, 0}, {0.5f, 0.5f, 0.5f}}, false},
        {"outside -y", {{0, -1.6f, 0}, {0.5f, 0.5f, 0.5f}}, false},
        {"outside -z", {{0, 0, -1.6f}, {0.5f, 0.5f, 0.5f}}, false},
        {"thin slab crossing", {{0, 0, 0}, {9, 0, 9}}, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(f.TestAabb(c.box), c.pass) << c.name;
    }
}

TEST(FrustumTest, NoVisibleBoxIsEverCulled) {
    // The property culling must never break: if any point of a box is in view, the box passes.
    const Mat4 viewProjection = glm::perspectiveRH_NO(glm::radians(60.0f), 9.0f / 16.0f, 0.3f, 50.0f) *
                                glm::lookAtRH(Vec3(3, 4, -5), Vec3(0, 0, 10), Vec3(0, 1, 0));
    const Frustum f = Frustum::FromMatrix(viewProjection);
    std::mt19937 rng(1234);
    std::uniform_real_distribution<float> coord(-40.0f, 40.0f);
    std::uniform_real_distribution<float> size(0.0f, 6.0f);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    int visibleBoxes = 0;
    for (int i = 0; i < 4000; ++i) {
        const Bounds box{{coord(rng), coord(rng) * 0.5f, coord(rng) + 20.0f}, {size(rng), size(rng), size(rng)}};
        bool anyPointInside = false;
        // Stops at the first sampled point in view. A box without a hit is skipped, not expected
        // to fail, because 32 samples can miss a small overlap.
        for (int s = 0; s < 32 && !anyPointInside; ++s) {
            anyPointInside = f.ContainsPoint(box.center + box.extents * Vec3(unit(rng), unit(rng), unit(rng)));
        }
        if (anyPointInside) {
            ++visibleBoxes;
            EXPECT_TRUE(f.TestAabb(box)) << "box at " << box.center.x << "," << box.center.y << "," << box.center.z;
        }
    }
    // Without this floor the loop could pass without having checked a single box.
    EXPECT_GT(visibleBoxes, 100) << "the sample should exercise the property";
}

TEST(FrustumTest, SingularMatrixCullsNothing) {
    // Every row is zero, so there is no length to normalise by. Far-off boxes and points are still
    // expected to pass.
    const Frustum f = Frustum::FromMatrix(Mat4(0.0f));
    EXPECT_TRUE(f.TestAabb({{1000, -1000, 5}, {1, 1, 1}}));
    EXPECT_TRUE(f.ContainsPoint({-3, 7, 1e6f}));
}

} // namespace
} // namespace holdout
