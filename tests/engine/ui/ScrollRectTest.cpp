#include <vector>

#include "UiFixture.h"

namespace holdout::test {
namespace {

// A 400-pixel-high list at y 100..500 holding twelve 100-pixel rows, each a button.
class ScrollRectTest : public UiFixture {
protected:
    ScrollRectTest()
        : canvas(MakeCanvas("Canvas")), view(MakeImage("List", canvas, {0, 100}, {540, 400})),
          scroll(view.AddComponent<ScrollRect>()),
          content(*MakeBox("Content", view, {0, 0}, {540, 1200}).GetComponent<RectTransform>()) {
        scroll.SetContent(&content);
        clicks.resize(12);
        for (int i = 0; i < 12; ++i) {
            MakeButton("Row" + std::to_string(i), content.GetGameObject(), {0, 100.0f * i}, {540, 100}, &clicks[i]);
        }
    }

    float ContentTop() const { return content.ScreenRect().min.y; }
    void Drag(Vec2 from, Vec2 to) {
        Down(from);
        Move(to);
        Up(to);
    }

    std::vector<int> clicks;
    GameObject& canvas;
    GameObject& view;
    ScrollRect& scroll;
    RectTransform& content;
};

TEST_F(ScrollRectTest, DraggingMovesTheContentAlongTheAllowedAxisWithinItsBounds) {
    Down({270, 450});
    Move({200, 300}); // sideways movement is ignored: the list scrolls vertically only
    EXPECT_FLOAT_EQ(ContentTop(), -50.0f);
    EXPECT_FLOAT_EQ(content.ScreenRect().min.x, 0.0f);
    EXPECT_NEAR(scroll.NormalizedPosition().y, 150.0f / 800.0f, 1e-5f);

    Move({200, 900}); // past the top: stops with the first row at the top of the viewport
    EXPECT_FLOAT_EQ(ContentTop(), 100.0f);
    Move({200, -2000}); // past the end: stops with the last row at the bottom
    EXPECT_FLOAT_EQ(content.ScreenRect().max.y, 500.0f);
    EXPECT_FLOAT_EQ(scroll.NormalizedPosition().y, 1.0f);
    Up({200, -2000});
    EXPECT_EQ(clicks, std::vector<int>(12, 0));
}

TEST_F(ScrollRectTest, ATapOnARowClicksItButADragFromItScrollsInstead) {
    Tap({270, 250});
    EXPECT_EQ(clicks[1], 1);

    Drag({270, 250}, {270, 245}); // a wobble under the drag threshold is still a tap
    EXPECT_EQ(clicks[1], 2);
    EXPECT_FLOAT_EQ(ContentTop(), 100.0f);

    Down({270, 250});
    Move({270, 200});
    EXPECT_FALSE(content.GetTransform().Find("Row1")->GetGameObject().GetComponent<Button>()->IsPressed());
    Move({270, 250}); // back over the row it started on: still a drag
    Up({270, 250});
    EXPECT_EQ(clicks[1], 2);
    EXPECT_FLOAT_EQ(ContentTop(), 100.0f);
}

TEST_F(ScrollRectTest, NormalizedPositionScrollsBetweenTheEnds) {
    scroll.SetNormalizedPosition({0, 0.5f});
    EXPECT_FLOAT_EQ(ContentTop(), 100.0f - 400.0f);
    EXPECT_FLOAT_EQ(scroll.NormalizedPosition().y, 0.5f);
    scroll.SetNormalizedPosition({0, 2.0f});
    EXPECT_FLOAT_EQ(scroll.NormalizedPosition().y, 1.0f);

    // Content no larger than the viewport has nowhere to go.
    content.SetSizeDelta({540, 300});
    scroll.Clamp();
    EXPECT_FLOAT_EQ(ContentTop(), 100.0f);
    EXPECT_FLOAT_EQ(scroll.NormalizedPosition().y, 0.0f);
    Drag({270, 450}, {270, 200});
    EXPECT_FLOAT_EQ(ContentTop(), 100.0f);
}

TEST_F(ScrollRectTest, DragsAreInScreenPixelsOnAScaledCanvas) {
    engine.GetInput().SetScreenSize({1080, 1920});
    Drag({540, 900}, {540, 700});
    EXPECT_FLOAT_EQ(content.AnchoredPosition().y, -100.0f); // 200 screen pixels = 100 canvas pixels
    EXPECT_FLOAT_EQ(ContentTop(), 0.0f);
}

} // namespace
} // namespace holdout::test
