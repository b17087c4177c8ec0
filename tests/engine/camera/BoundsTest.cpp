/*
 * Pins down the axis-aligned box: built from two corners, asked for its corners and size, grown by
 * points and boxes, and tested against points and other boxes. A box is stored as a centre and
 * half sizes, and its faces belong to it.
 */
#include <gtest/gtest.h>

#include "engine/core/Bounds.h"

namespace holdout {
namespace {

TEST(BoundsTest, FromMinMaxSortsCornersAndTheAccessorsAgree) {
    // The corners are mixed on purpose: x runs from 4 to -2, giving centre 1 and half size 3.
    // Equal z values make a flat box with a half size of 0.
    const Bounds b = Bounds::FromMinMax({4, -1, 2}, {-2, 3, 2});
    EXPECT_EQ(b.center, Vec3(1, 1, 2));
    EXPECT_EQ(b.extents, Vec3(3, 2, 0));
    EXPECT_EQ(b.Min(), Vec3(-2, -1, 2));
    EXPECT_EQ(b.Max(), Vec3(4, 3, 2));
    EXPECT_EQ(b.Size(), Vec3(6, 4, 0));
}

TEST(BoundsTest, ContainsCountsFacesAndChecksEveryAxis) {
    // The second triple holds half sizes, so this box spans -1..1, -2..2 and -3..3.
    const Bounds b{{0, 0, 0}, {1, 2, 3}};
    const struct {
        Vec3 point;
        bool inside;
    } cases[] = {
        {{0, 0, 0}, true},       {{1, 2, 3}, true},      {{-1, -2, -3}, true},   {{1.01f, 0, 0}, false},
        {{0, -2.01f, 0}, false}, {{0, 0, 3.01f}, false}, {{1.01f, 2, 3}, false}, {{1, 2.01f, -3}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(b.Contains(c.point), c.inside) << c.point.x << "," << c.point.y << "," << c.point.z;
    }
}

TEST(BoundsTest, EncapsulateGrowsOnlyAsFarAsNeeded) {
    Bounds b{{0, 0, 0}, {1, 1, 1}};
    b.Encapsulate(Vec3(0.5f, 0.5f, 0.5f));
    EXPECT_EQ(b, (Bounds{{0, 0, 0}, {1, 1, 1}})) << "a point inside changes nothing";
    // Only the sides that fall short move: x grows to 3 and z down to -2, while y keeps -1..1.
    b.Encapsulate(Vec3(3, 0, -2));
    EXPECT_EQ(b.Min(), Vec3(-1, -1, -2));
    EXPECT_EQ(b.Max(), Vec3(3, 1, 1));
    EXPECT_TRUE(b.Contains({3, 0, -2}));

    // A box of zero size still counts as the point it sits on, so (5, 5, 5) remains a corner of
    // the result.
    Bounds fromPoint{{5, 5, 5}, {0, 0, 0}};
    fromPoint.Encapsulate(Bounds{{0, 0, 0}, {1, 1, 1}});
    EXPECT_EQ(fromPoint.Min(), Vec3(-1, -1, -1));
    EXPECT_EQ(fromPoint.Max(), Vec3(5, 5, 5));
}

TEST(BoundsTest, IntersectsNeedsOverlapOnAllThreeAxes) {
    // Half sizes of 1 and 1 meet at a centre distance of 2, which still counts as a hit; 2.5 on a
    // single axis is enough to part them.
    const Bounds a{{0, 0, 0}, {1, 1, 1}};
    const struct {
        const char* name;
        Bounds other;
        bool hit;
    } cases[] = {
        {"overlapping", {{1.5f, 0.5f, 0}, {1, 1, 1}}, true},   {"inside", {{0, 0, 0}, {0.1f, 0.1f, 0.1f}}, true},
        {"enclosing", {{0, 0, 0}, {9, 9, 9}}, true},           {"touching a face", {{2, 0, 0}, {1, 1, 1}}, true},
        {"apart on x only", {{2.5f, 0, 0}, {1, 1, 1}}, false}, {"apart on y only", {{0, -2.5f, 0}, {1, 1, 1}}, false},
        {"apart on z only", {{0, 0, 2.5f}, {1, 1, 1}}, false}, {"diagonal gap", {{2.1f, 2.1f, 2.1f}, {1, 1, 1}}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(a.Intersects(c.other), c.hit) << c.name;
        EXPECT_EQ(c.other.Intersects(a), c.hit) << c.name << " (reversed)";
    }
}

} // namespace
} // namespace holdout
