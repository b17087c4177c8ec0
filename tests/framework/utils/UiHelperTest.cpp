/*
 * Checks what UiHelper finds under the pointer: any UI at all, a given object or its children, and
 * the list of objects hit. The fixture lays a panel with a button over a joystick, and each test
 * moves the pointer to a fixed point before asking.
 */
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "framework/utils/UiHelper.h"
#include "tests/engine/ui/UiFixture.h"

namespace holdout {
namespace {

// A settings panel in the upper half of the screen with a close button, over a full-screen joystick.
class UiHelperTest : public test::UiFixture {
protected:
    // The initialisers follow the declaration order of the members, which matters because the
    // joystick and panel need the canvas and the button needs the panel.
    UiHelperTest()
        : canvas(MakeCanvas("Canvas")), joystick(MakeJoystick(canvas)),
          panel(MakeImage("Settings", canvas, {0, 0}, {540, 480})),
          close(MakeButton("Close", panel, {100, 100}, {100, 50})) {}

    void PointAt(Vec2 p) {
        engine.GetInput().PointerMove(p);
        Step();
    }

    // The panel spans 540 by 480 from the corner and the button x 100 to 200, y 100 to 150. So the
    // first point hits only the panel, the second the button's middle, and the third, at y 800,
    // neither.
    static constexpr Vec2 OnBackground{400, 300};
    static constexpr Vec2 OnCloseLabel{150, 125};
    static constexpr Vec2 BelowPanel{270, 800};

    GameObject& canvas;
    Joystick& joystick;
    GameObject& panel;
    Button& close;
};

TEST_F(UiHelperTest, APanelsOwnBackgroundCountsAsUiButTheBareJoystickAreaDoesNot) {
    PointAt(OnBackground);
    EXPECT_TRUE(UiHelper::IsOnUi(engine));
    EXPECT_EQ(UiHelper::RaycastMouse(engine), std::vector<GameObject*>{&panel});
    PointAt(BelowPanel);
    EXPECT_FALSE(UiHelper::IsOnUi(engine));
}

TEST_F(UiHelperTest, IsOnUiOfAnObjectAcceptsItsChildrenOnTop) {
    PointAt(OnCloseLabel);
    EXPECT_TRUE(UiHelper::IsOnUi(engine, close.GetGameObject()));
    EXPECT_TRUE(UiHelper::IsOnUi(engine, panel));
    PointAt(OnBackground);
    EXPECT_FALSE(UiHelper::IsOnUi(engine, close.GetGameObject()));
    EXPECT_TRUE(UiHelper::IsOnUi(engine, panel));
}

TEST(UiHelperWithoutUiTest, NothingIsEverUnderThePointer) {
    Engine engine;
    GameObject& go = engine.LoadEmptyScene().CreateGameObject("Panel");
    EXPECT_FALSE(UiHelper::IsOnUi(engine));
    EXPECT_FALSE(UiHelper::IsOnUi(engine, go));
    EXPECT_TRUE(UiHelper::RaycastMouse(engine).empty());
}

} // namespace
} // namespace holdout
