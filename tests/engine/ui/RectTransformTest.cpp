/*
 * Checks how anchors, pivots, canvas scale and local scale turn into screen rectangles, and the
 * small geometry helpers beside them: rect containment and intersection, image fill and text
 * alignment. The layout tests build a hierarchy under a canvas, set properties and read ScreenRect
 * straight away, without running a frame. Coordinates start at the top left with y growing
 * downwards, and the screen is 540 x 960 at scale 1 unless a test resizes it. The helper tests at
 * the end need no engine or scene.
 */
#include <cmath>

#include "UiFixture.h"

namespace holdout::test {
namespace {

// The label goes into the failure trace, since a failed check inside this helper would otherwise
// not tell which caller or case it came from.
void ExpectRect(const Rect& actual, Rect expected, const std::string& what = "") {
    SCOPED_TRACE(what);
    EXPECT_NEAR(actual.min.x, expected.min.x, 1e-3f);
    EXPECT_NEAR(actual.min.y, expected.min.y, 1e-3f);
    EXPECT_NEAR(actual.max.x, expected.max.x, 1e-3f);
    EXPECT_NEAR(actual.max.y, expected.max.y, 1e-3f);
}

using RectLayoutTest = UiFixture;

TEST_F(RectLayoutTest, AnchorsPivotAndPositionPlaceTheBoxInTheCanvas) {
    struct Case {
        const char* name;
        // Anchors are fractions of the parent's rect and the pivot is a fraction of the element's
        // own box. The size is the anchor span plus sizeDelta; the position moves the pivot away
        // from the matching point between the anchors.
        Vec2 anchorMin, anchorMax, pivot, position, sizeDelta;
        Rect expected;
    };
    // Worked for the last case: the anchors span x 270..540 and y 0..960, so the size is 270 x
    // 960. The pivot's x of 1 picks the right edge, 540, and the position moves it to 520, which
    // gives x 250..520.
    const Case cases[] = {
        {"centred box", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {{220, 455}, {320, 505}}},
        {"hung from the bottom-right with a margin",
         {1, 1},
         {1, 1},
         {1, 1},
         {-10, -10},
         {100, 40},
         {{430, 910}, {530, 950}}},
        {"top-left pivot at the centre anchor",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {5, 5},
         {10, 10},
         {{275, 485}, {285, 495}}},
        {"full-width top bar", {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 80}, {{0, 0}, {540, 80}}},
        {"stretched with the size shrunk", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -60}, {{20, 30}, {520, 930}}},
        {"right half, pivot moved", {0.5f, 0}, {1, 1}, {1, 0}, {-20, 0}, {0, 0}, {{250, 0}, {520, 960}}},
    };
    GameObject& canvas = MakeCanvas("Canvas");
    for (const Case& c : cases) {
        GameObject& go = scene.CreateGameObject(c.name, &canvas.GetTransform());
        auto& rect = go.AddComponent<RectTransform>();
        rect.SetAnchors(c.anchorMin, c.anchorMax);
        rect.SetPivot(c.pivot);
        rect.SetAnchoredPosition(c.position);
        rect.SetSizeDelta(c.sizeDelta);
        ExpectRect(rect.ScreenRect(), c.expected, c.name);
    }
}

TEST_F(RectLayoutTest, StretchInsetsFromEachEdgeWhateverThePivot) {
    GameObject& canvas = MakeCanvas("Canvas");
    // The insets leave 10..510 by 20..920 for any pivot, but the position behind them differs:
    // (10, 20) for a top-left pivot, (-10, -10) for a centred one. The pivot is set first because
    // Stretch has to allow for it.
    for (Vec2 pivot : {Vec2{0.5f, 0.5f}, Vec2{0, 0}, Vec2{1, 0.25f}}) {
        auto& rect = scene.CreateGameObject("Panel", &canvas.GetTransform()).AddComponent<RectTransform>();
        rect.SetPivot(pivot);
        rect.Stretch({10, 20}, {30, 40});
        ExpectRect(rect.ScreenRect(), {{10, 20}, {510, 920}});
    }
}

TEST_F(RectLayoutTest, NestedElementsLayOutInsideTheirParentRect) {
    GameObject& canvas = MakeCanvas("Canvas");
    GameObject& panel = MakeBox("Panel", canvas, {100, 200}, {200, 100});
    GameObject& inner = scene.CreateGameObject("Inner", &panel.GetTransform());
    inner.AddComponent<RectTransform>().Stretch({10, 10}, {10, 10});
    // An object without a RectTransform in between passes its parent's rect through.
    GameObject& group = scene.CreateGameObject("Group", &inner.GetTransform());
    // Keeps the default centred anchors and pivot. The inner rect's centre is (200, 250), the
    // position moves it to (205, 245), and half of 20 on each side gives 195..215 by 235..255.
    auto& dot = scene.CreateGameObject("Dot", &group.GetTransform()).AddComponent<RectTransform>();
    dot.SetSizeDelta({20, 20});
    dot.SetAnchoredPosition({5, -5});

    ExpectRect(inner.GetComponent<RectTransform>()->ScreenRect(), {{110, 210}, {290, 290}}, "inner");
    ExpectRect(dot.ScreenRect(), {{195, 235}, {215, 255}}, "dot");

    // Moving the parent moves the subtree.
    panel.GetComponent<RectTransform>()->SetAnchoredPosition({0, 0});
    ExpectRect(dot.ScreenRect(), {{95, 35}, {115, 55}}, "dot after the panel moved");
}

TEST_F(RectLayoutTest, CanvasScaleFollowsTheScreenBetweenWidthAndHeight) {
    struct Case {
        Vec2 screen;
        float match;
        float scale;
    };
    // The scale is widthRatio^(1 - match) * heightRatio^match against 540 x 960. For 1080 x 960
    // the ratios are 2 and 1: match 0 gives 2, match 1 gives 1, and 0.5 gives sqrt(2), not the
    // plain average of 1.5.
    const Case cases[] = {
        {{540, 960}, 0.5f, 1.0f},
        {{1080, 1920}, 0.5f, 2.0f},
        {{270, 480}, 0.5f, 0.5f},
        {{1080, 960}, 0.5f, std::sqrt(2.0f)},
        {{1080, 960}, 0.0f, 2.0f},
        {{1080, 960}, 1.0f, 1.0f},
        {{1080, 2400}, 0.5f, std::sqrt(2.0f * 2.5f)},
    };
    auto& canvas = *MakeCanvas("Canvas").GetComponent<Canvas>();
    for (const Case& c : cases) {
        engine.GetInput().SetScreenSize(c.screen);
        canvas.SetMatchWidthOrHeight(c.match);
        EXPECT_NEAR(canvas.ScaleFactor(), c.scale, 1e-4f) << c.screen.x << "x" << c.screen.y << " match " << c.match;
    }
    // A minimised window must not make the scale zero or infinite.
    engine.GetInput().SetScreenSize({0, 0});
    // isfinite rules out infinity and NaN, and the next check rules out zero and negative values.
    EXPECT_TRUE(std::isfinite(canvas.ScaleFactor()));
    EXPECT_GT(canvas.ScaleFactor(), 0.0f);
}

TEST_F(RectLayoutTest, CanvasPixelsAreScaledToTheScreen) {
    engine.GetInput().SetScreenSize({1080, 1920});
    GameObject& canvas = MakeCanvas("Canvas");
    // The canvas's own rect is the screen, whatever its RectTransform says.
    canvas.GetComponent<RectTransform>()->SetSizeDelta({10, 10});
    ExpectRect(canvas.GetComponent<RectTransform>()->ScreenRect(), {{0, 0}, {1080, 1920}}, "canvas");

    // At scale 2 the corner (10, 20) becomes (20, 40), and the far corner (110, 70) becomes (220,
    // 140).
    ExpectRect(MakeBox("Box", canvas, {10, 20}, {100, 50}).GetComponent<RectTransform>()->ScreenRect(),
               {{20, 40}, {220, 140}}, "fixed box");
    auto& stretched = scene.CreateGameObject("Panel", &canvas.GetTransform()).AddComponent<RectTransform>();
    // Insets are canvas pixels too: 10 becomes 20 on each side, leaving 20..1060 by 20..1900.
    stretched.Stretch({10, 10}, {10, 10});
    ExpectRect(stretched.ScreenRect(), {{20, 20}, {1060, 1900}}, "stretched");
}

TEST_F(RectLayoutTest, LocalScaleGrowsTheElementAndItsChildrenAboutThePivot) {
    GameObject& canvas = MakeCanvas("Canvas");
    GameObject& badge = MakeBox("Badge", canvas, {100, 100}, {40, 20});
    auto& rect = *badge.GetComponent<RectTransform>();
    // MakeBox sets a top-left pivot. Moving the pivot to the centre needs the position moved by
    // half the size, (20, 10), to keep the box in place.
    rect.SetPivot({0.5f, 0.5f});
    rect.SetAnchoredPosition({120, 110}); // same place: centre at (120, 110)
    GameObject& child = MakeBox("Child", badge, {0, 0}, {10, 10});
    // The 40 x 20 badge becomes 80 x 40 around (120, 110), so its corner moves out to (80, 90).
    // The child stays on that corner and doubles to 20 x 20.
    badge.GetTransform().SetLocalScale({2, 2, 1});

    ExpectRect(rect.ScreenRect(), {{80, 90}, {160, 130}}, "badge");
    ExpectRect(child.GetComponent<RectTransform>()->ScreenRect(), {{80, 90}, {100, 110}}, "child");
}

// The minimum edge belongs to a rect and the maximum edge does not. The point (100, 10) on the
// shared edge is therefore in the right rect alone, and a rect of zero size does not contain even
// its own corner.
TEST(RectTest, ContainsIsHalfOpenSoNeighboursNeverShareAPoint) {
    const Rect left{{0, 0}, {100, 50}};
    const Rect right{{100, 0}, {200, 50}};
    EXPECT_TRUE(left.Contains({0, 0}));
    EXPECT_FALSE(left.Contains({100, 10}));
    EXPECT_TRUE(right.Contains({100, 10}));
    EXPECT_FALSE(left.Contains({50, 50}));
    EXPECT_FALSE((Rect{{10, 10}, {10, 10}}).Contains({10, 10}));
    // Rects that merely touch intersect in an empty rect.
    EXPECT_TRUE(Rect::Intersect(left, right).IsEmpty());
    EXPECT_EQ(Rect::Intersect(left, Rect{{50, -10}, {150, 20}}), (Rect{{50, 0}, {100, 20}}));
}

TEST(ImageFillTest, HorizontalAndVerticalFillsCoverTheirShareFromTheOrigin) {
    struct Case {
        Image::FillMethod method;
        int origin;
        Rect expected;
    };
    const Rect full{{100, 200}, {300, 300}};
    // A quarter of the 200 x 100 rect is 50 pixels across or 25 down. Origin 0 fills from the left
    // or the bottom, origin 1 from the right or the top. A radial fill keeps the full rect
    // whatever its amount.
    const Case cases[] = {
        {Image::FillMethod::Horizontal, 0, {{100, 200}, {150, 300}}},
        {Image::FillMethod::Horizontal, 1, {{250, 200}, {300, 300}}},
        {Image::FillMethod::Vertical, 0, {{100, 275}, {300, 300}}}, // from the bottom
        {Image::FillMethod::Vertical, 1, {{100, 200}, {300, 225}}}, // from the top
        {Image::FillMethod::Radial360, 0, full},
        {Image::FillMethod::None, 0, full},
    };
    for (const Case& c : cases) {
        Image image;
        image.SetFillMethod(c.method);
        image.SetFillOrigin(c.origin);
        image.SetFillAmount(0.25f);
        ExpectRect(image.FilledRect(full), c.expected, std::to_string(static_cast<int>(c.method)));
    }
    // Amounts outside 0..1 are cut to the nearest end.
    Image clamped;
    clamped.SetFillAmount(1.5f);
    EXPECT_EQ(clamped.FillAmount(), 1.0f);
    clamped.SetFillAmount(-1.0f);
    EXPECT_EQ(clamped.FillAmount(), 0.0f);
}

// The fractions run from the top left, so y is 0 for the top row and 1 for the bottom row, the
// same direction as screen coordinates.
TEST(TextAlignmentTest, AlignmentMapsToFractionsOfTheRect) {
    EXPECT_EQ(Text::AlignmentFraction(TextAlignment::TopLeft), Vec2(0, 0));
    EXPECT_EQ(Text::AlignmentFraction(TextAlignment::TopRight), Vec2(1, 0));
    EXPECT_EQ(Text::AlignmentFraction(TextAlignment::MiddleCenter), Vec2(0.5f, 0.5f));
    EXPECT_EQ(Text::AlignmentFraction(TextAlignment::BottomLeft), Vec2(0, 1));
    EXPECT_EQ(Text::AlignmentFraction(TextAlignment::BottomRight), Vec2(1, 1));
}

} // namespace
} // namespace holdout::test
