/*
 * Checks that the engine's camera and UI components can be set up from content. The first test
 * loads one scene that gives many of their fields a value, then reads them back through the
 * components' getters, including references between objects. The second loads values that must be
 * refused and checks which fields are named. Test component types are not registered in that
 * second test, so its errors come from the engine's registrations alone.
 */
#include <gtest/gtest.h>

#include "engine/camera/Camera.h"
#include "engine/content/EngineComponentTypes.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "tests/engine/content/SceneFixture.h"

namespace holdout {
namespace {

using testing::SceneFixture;

// The shipped content names game types too, so it is checked with the whole game's registrations
// (tests/game); here the engine's own types are checked on their own.
TEST(EngineComponentTypesTest, CameraAndUiEditorValuesComeFromContent) {
    // References inside the scene use ids ("cam", "list", "content"), while the lookups below use
    // paths of object names such as Canvas/List/Content. The list refers to "content" before that
    // child appears in the text, and to itself as viewport, so references cannot depend on the
    // order of declaration.
    SceneFixture f(R"({"name": "UI", "objects": [
        {"id": "cam", "name": "Cam", "components": [
            {"type": "Camera", "fields": {"fieldOfView": 40, "nearClipPlane": 0.5, "farClipPlane": 300}}]},
        {"name": "Canvas", "components": [
            {"type": "Canvas", "fields": {"sortOrder": 2, "scaleMode": "ConstantPixelSize",
                "referenceResolution": [1080, 1920], "matchWidthOrHeight": 1, "constantScale": 2,
                "worldCamera": "cam"}},
            {"type": "CanvasGroup", "fields": {"alpha": 0.5, "interactable": false, "blocksRaycasts": false,
                "ignoreParentGroups": true}}],
         "children": [
            {"id": "list", "name": "List", "components": [
                {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0, 1],
                    "anchoredPosition": [5, 6], "sizeDelta": [-10, -20]}},
                {"type": "ScrollRect", "fields": {"content": "content", "viewport": "list", "horizontal": true,
                    "vertical": false}}],
             "children": [{"id": "content", "name": "Content", "components": [{"type": "RectTransform"}]}]},
            {"name": "Bar", "components": [{"type": "Image", "fields": {"color": "#FF000080", "picture": "bar",
                "preserveAspect": true, "raycastTarget": false, "fillMethod": "Radial360", "fillAmount": 0.25,
                "fillOrigin": 2, "fillClockwise": false}}]},
            {"name": "Label", "components": [{"type": "Text", "fields": {"text": "Wave 1", "fontSize": 30,
                "color": [1, 1, 1], "alignment": "TopRight", "wrap": false, "raycastTarget": true}}]},
            {"name": "Play", "components": [{"type": "Button", "fields": {"interactable": false,
                "normalColor": [1, 0, 0], "pressedColor": [0, 1, 0], "disabledColor": [0, 0, 1, 0.5]}}]},
            {"name": "Stick", "components": [{"type": "Joystick", "fields": {"handleRange": 80,
                "keyboardControl": false}}]}]}
    ]})");
    const auto& cam = f.Get<Camera>("Cam");
    EXPECT_FLOAT_EQ(cam.FieldOfView(), 40.0f);
    EXPECT_FLOAT_EQ(cam.NearClipPlane(), 0.5f);
    EXPECT_FLOAT_EQ(cam.FarClipPlane(), 300.0f);

    const auto& canvas = f.Get<Canvas>("Canvas");
    EXPECT_EQ(canvas.SortOrder(), 2);
    EXPECT_EQ(canvas.GetScaleMode(), Canvas::ScaleMode::ConstantPixelSize);
    EXPECT_EQ(canvas.ReferenceResolution(), Vec2(1080, 1920));
    EXPECT_FLOAT_EQ(canvas.MatchWidthOrHeight(), 1.0f);
    EXPECT_FLOAT_EQ(canvas.ConstantScale(), 2.0f);
    // Compares addresses: the id "cam" names an object, and the reference must lead to the Camera
    // component on that object, not to a copy.
    EXPECT_EQ(canvas.WorldCamera().Get(), &cam);
    // Canvas and CanvasGroup sit on the same object, so one path serves for both and the type
    // picks the component.
    const auto& group = f.Get<CanvasGroup>("Canvas");
    EXPECT_FLOAT_EQ(group.Alpha(), 0.5f);
    EXPECT_FALSE(group.Interactable());
    EXPECT_FALSE(group.BlocksRaycasts());
    EXPECT_TRUE(group.IgnoreParentGroups());

    const auto& rect = f.Get<RectTransform>("Canvas/List");
    EXPECT_EQ(rect.AnchorMax(), Vec2(1, 1));
    EXPECT_EQ(rect.Pivot(), Vec2(0, 1));
    EXPECT_EQ(rect.AnchoredPosition(), Vec2(5, 6));
    EXPECT_EQ(rect.SizeDelta(), Vec2(-10, -20));
    const auto& scroll = f.Get<ScrollRect>("Canvas/List");
    // The content object lists a RectTransform without any fields, which is enough for the
    // reference to find it.
    EXPECT_EQ(scroll.Content().Get(), &f.Get<RectTransform>("Canvas/List/Content"));
    EXPECT_EQ(scroll.Viewport().Get(), &rect);
    EXPECT_TRUE(scroll.Horizontal());
    EXPECT_FALSE(scroll.Vertical());

    const auto& bar = f.Get<Image>("Canvas/Bar");
    // The last two hex digits of #FF000080 are the alpha: 0x80 is 128, and 128 / 255 is about
    // 0.502. Writing 0.5 here would fail.
    EXPECT_FLOAT_EQ(bar.GetColor().a, 128 / 255.0f);
    EXPECT_EQ(bar.Picture(), "bar");
    EXPECT_TRUE(bar.PreserveAspect());
    EXPECT_FALSE(bar.RaycastTarget());
    EXPECT_EQ(bar.GetFillMethod(), Image::FillMethod::Radial360);
    EXPECT_FLOAT_EQ(bar.FillAmount(), 0.25f);
    EXPECT_EQ(bar.FillOrigin(), 2);
    EXPECT_FALSE(bar.FillClockwise());

    const auto& label = f.Get<Text>("Canvas/Label");
    EXPECT_EQ(label.GetText(), "Wave 1");
    EXPECT_FLOAT_EQ(label.FontSize(), 30.0f);
    // The content gives three numbers, so alpha must come out as 1. The extra parentheses are
    // needed because the macro would otherwise split its arguments at the commas inside the
    // braces.
    EXPECT_EQ(label.GetColor(), (Color{1, 1, 1, 1}));
    EXPECT_EQ(label.Alignment(), TextAlignment::TopRight);
    EXPECT_FALSE(label.Wrap());
    EXPECT_TRUE(label.RaycastTarget());

    const auto& play = f.Get<Button>("Canvas/Play");
    EXPECT_FALSE(play.Interactable());
    EXPECT_EQ(play.NormalColor(), (Color{1, 0, 0, 1}));
    // Here the fourth number is given, so alpha is 0.5 instead of the 1 filled in for normalColor
    // above.
    EXPECT_EQ(play.DisabledColor(), (Color{0, 0, 1, 0.5f}));

    const auto& stick = f.Get<Joystick>("Canvas/Stick");
    EXPECT_FLOAT_EQ(stick.HandleRange(), 80.0f);
    EXPECT_FALSE(stick.KeyboardControl());
}

TEST(EngineComponentTypesTest, EngineValuesAreRangeChecked) {
    ComponentRegistry components;
    AssetRegistry assets;
    // The engine's components alone are enough here, and the asset registry stays empty because
    // the scene refers to no assets.
    RegisterEngineComponents(components);
    ContentDatabase content;
    const auto errors = content.LoadFromMemory(testing::MemoryContent(R"({"name": "T", "objects": [
        {"id": "c", "components": [{"type": "Camera", "fields": {"fieldOfView": 0}},
                                   {"type": "Image", "fields": {"fillAmount": 1.5, "fillMethod": "Diagonal"}}]}]})"),
                                               components, assets);
    // One error for each bad value: a field of view of 0, a fill amount above its limit and a fill
    // method that is not one of the enum's names. Being refused on the Camera must not stop the
    // Image on the same object from being checked.
    ASSERT_EQ(errors.size(), 3u) << FormatContentErrors(errors);
    EXPECT_EQ(errors[0].field, "fieldOfView");
    // The scene writes fillAmount before fillMethod, yet fillMethod is expected first, so errors
    // within a component do not follow the order of the keys in the text.
    EXPECT_EQ(errors[1].field, "fillMethod");
    EXPECT_EQ(errors[2].field, "fillAmount");
}

} // namespace
} // namespace holdout
