/*
 * Checks which object the UI system reports under a point and which elements it walks for drawing.
 * Hits go to the topmost element: a higher canvas sort order first, then later siblings and
 * children over what they cover. Canvas groups, inactive or disabled objects, raycast flags and
 * scroll viewports take elements out of the running. Most tests lay overlapping boxes out by their
 * top-left corner and call HitTest directly, with no frame run between a change and the check, so
 * a change has to show in the very next query.
 */
#include "UiFixture.h"

namespace holdout::test {
namespace {

using UiHitTest = UiFixture;

TEST_F(UiHitTest, LaterSiblingsAndChildrenAreHitBeforeWhatTheyCover) {
    // On screen Back covers 0..200, Front 100..300 and Child 10..30 on both axes, so (150, 150) is
    // shared by Back and Front, and (15, 15) by Back and Child.
    GameObject& canvas = MakeCanvas("Canvas");
    GameObject& back = MakeImage("Back", canvas, {0, 0}, {200, 200});
    GameObject& front = MakeImage("Front", canvas, {100, 100}, {200, 200});
    GameObject& child = MakeImage("Child", back, {10, 10}, {20, 20});

    EXPECT_EQ(ui.HitTest({50, 50}), &back);
    EXPECT_EQ(ui.HitTest({150, 150}), &front); // overlap: the later sibling
    EXPECT_EQ(ui.HitTest({250, 250}), &front);
    EXPECT_EQ(ui.HitTest({15, 15}), &child);
    EXPECT_EQ(ui.HitTest({400, 400}), nullptr); // the canvas itself takes nothing

    // Reordering the hierarchy reorders the hits.
    front.GetTransform().SetParent(&back.GetTransform(), false);
    child.GetTransform().SetParent(&canvas.GetTransform(), false);
    EXPECT_EQ(ui.HitTest({15, 15}), &child);
}

TEST_F(UiHitTest, HigherSortOrderWinsWhateverTheHierarchyOrder) {
    // The popup is made first, so hierarchy order alone would put the Hud above it. The sort order
    // of 10 against 0 has to decide.
    GameObject& top = MakeCanvas("Popup", 10);
    GameObject& bottom = MakeCanvas("Hud", 0);
    GameObject& popupPanel = MakeImage("Panel", top, {0, 0}, {100, 100});
    GameObject& hudPanel = MakeImage("Panel", bottom, {0, 0}, {300, 300});

    EXPECT_EQ(ui.HitTest({50, 50}), &popupPanel);
    EXPECT_EQ(ui.HitTest({150, 150}), &hudPanel);

    // 11 beats the popup's 10, and the same point now goes to the Hud panel.
    bottom.GetComponent<Canvas>()->SetSortOrder(11);
    EXPECT_EQ(ui.HitTest({50, 50}), &hudPanel);
}

// Each case makes the front image let the pointer through to the one behind it.
TEST_F(UiHitTest, HiddenAndTransparentElementsLetThePointerThrough) {
    struct Case {
        const char* name;
        // Takes both the front image and its canvas, because some cases hide the image itself and
        // others hide it through its parent. The lambdas capture nothing, which lets them convert
        // to plain function pointers.
        void (*hide)(GameObject& front, GameObject& frontCanvas);
    };
    const Case cases[] = {
        {"alpha 0", [](GameObject& f, GameObject&) { f.AddComponent<CanvasGroup>().SetAlpha(0.0f); }},
        {"blocksRaycasts false",
         [](GameObject& f, GameObject&) { f.AddComponent<CanvasGroup>().SetBlocksRaycasts(false); }},
        {"parent group alpha 0", [](GameObject&, GameObject& c) { c.AddComponent<CanvasGroup>().SetAlpha(0.0f); }},
        {"inactive", [](GameObject& f, GameObject&) { f.SetActive(false); }},
        {"inactive parent", [](GameObject&, GameObject& c) { c.SetActive(false); }},
        {"canvas disabled", [](GameObject&, GameObject& c) { c.GetComponent<Canvas>()->SetEnabled(false); }},
        {"raycastTarget false", [](GameObject& f, GameObject&) { f.GetComponent<Image>()->SetRaycastTarget(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new engine per case keeps one case's hiding from carrying over into the next.
        Engine caseEngine;
        Scene& caseScene = caseEngine.LoadEmptyScene();
        auto& caseUi = caseEngine.AddSystem(std::make_unique<UiSystem>(caseEngine), {FramePhase::Input});
        // Returns the image, not the layer. The explicit return type matters: without it the
        // lambda would return a GameObject by value instead of a reference.
        auto makeLayer = [&](const char* name, int order) -> GameObject& {
            GameObject& layer = caseScene.CreateGameObject(name);
            layer.AddComponent<Canvas>().SetSortOrder(order);
            GameObject& image = caseScene.CreateGameObject("Image", &layer.GetTransform());
            image.AddComponent<RectTransform>().Stretch();
            image.AddComponent<Image>();
            return image;
        };
        GameObject& behind = makeLayer("Behind", 0);
        GameObject& front = makeLayer("Front", 1);
        // Makes sure the front image takes the pointer before it is hidden; without this, a front
        // image that was never hit would pass the last check too.
        ASSERT_EQ(caseUi.HitTest({10, 10}), &front);
        // The scene started empty and Front was the second layer made, so root 1 is its canvas.
        c.hide(front, caseScene.Roots()[1]->GetGameObject());
        EXPECT_EQ(caseUi.HitTest({10, 10}), &behind);
    }
}

TEST_F(UiHitTest, ABarelyVisibleGroupStillBlocksAndAChildIgnoringItsParentsIsHit) {
    GameObject& canvas = MakeCanvas("Canvas");
    GameObject& behind = MakeImage("Behind", canvas, {0, 0}, {200, 200});
    GameObject& overlay = MakeImage("Overlay", canvas, {0, 0}, {200, 200});
    auto& group = overlay.AddComponent<CanvasGroup>();
    // An alpha of 0 lets the pointer through, but a faint 0.01 does not: there is no threshold
    // that treats nearly invisible as hidden.
    group.SetAlpha(0.01f);
    EXPECT_EQ(ui.HitTest({50, 50}), &overlay);

    // Turning this off covers the group's whole subtree, so the new Popup child is passed over as
    // well until it ignores its parent groups.
    group.SetBlocksRaycasts(false);
    GameObject& popup = MakeImage("Popup", overlay, {0, 0}, {100, 100});
    EXPECT_EQ(ui.HitTest({50, 50}), &behind);
    popup.AddComponent<CanvasGroup>().SetIgnoreParentGroups(true);
    EXPECT_EQ(ui.HitTest({50, 50}), &popup);
    // Outside the popup's 100 x 100 box the overlay still lets the pointer through.
    EXPECT_EQ(ui.HitTest({150, 150}), &behind);
}

TEST_F(UiHitTest, OnlyRaycastTargetsAndPointerHandlersTakeThePointer) {
    GameObject& canvas = MakeCanvas("Canvas");
    // Lies under three 100-pixel boxes in a row, at x 0, 100 and 200, and takes whatever they let
    // through.
    GameObject& back = MakeImage("Back", canvas, {0, 0}, {500, 500});
    GameObject& label = MakeBox("Label", canvas, {0, 0}, {100, 100});
    label.AddComponent<Text>().SetText("Score");
    MakeBox("Bare", canvas, {100, 0}, {100, 100});
    GameObject& hotspot = MakeBox("Hotspot", canvas, {200, 0}, {100, 100});
    // There is no image here, so the button itself is what takes the pointer. Disabling it below
    // leaves nothing to hit.
    auto& button = hotspot.AddComponent<Button>();

    EXPECT_EQ(ui.HitTest({50, 50}), &back);  // a label lets the pointer through by default
    EXPECT_EQ(ui.HitTest({150, 50}), &back); // an element with nothing to hit
    EXPECT_EQ(ui.HitTest({250, 50}), &hotspot);
    label.GetComponent<Text>()->SetRaycastTarget(true);
    EXPECT_EQ(ui.HitTest({50, 50}), &label);
    button.SetEnabled(false);
    EXPECT_EQ(ui.HitTest({250, 50}), &back);
}

TEST_F(UiHitTest, ElementsAreHitOnlyInsideTheirScrollViewport) {
    GameObject& canvas = MakeCanvas("Canvas");
    GameObject& behind = MakeImage("Behind", canvas, {0, 0}, {540, 960});
    GameObject& view = MakeBox("List", canvas, {0, 100}, {540, 200});
    auto& scroll = view.AddComponent<ScrollRect>();
    // 1000 pixels of content in a 200-pixel viewport leave 800 to scroll, the base for the
    // normalized positions below.
    GameObject& content = MakeBox("Content", view, {0, 0}, {540, 1000});
    scroll.SetContent(content.GetComponent<RectTransform>());
    GameObject& row = MakeImage("Row", content, {0, 150}, {540, 100}); // 250..350: straddles the bottom at 300

    EXPECT_EQ(ui.HitTest({10, 280}), &row);
    EXPECT_EQ(ui.HitTest({10, 320}), &behind); // clipped
    // The row starts at 250, so here the viewport is hit. It has no image; the ScrollRect takes
    // the pointer.
    EXPECT_EQ(ui.HitTest({10, 150}), &view);
    scroll.SetNormalizedPosition({0, 0.25f}); // 200 of 800 pixels scrolled: the row is at 50..150
    EXPECT_EQ(ui.HitTest({10, 120}), &row);
    EXPECT_EQ(ui.HitTest({10, 80}), &behind);

    int drawnRows = 0;
    // Scrolled by the full 800 pixels, the row lies at -550..-450, far above the viewport at
    // 100..300. The walk still visits other elements, so only the row is counted.
    scroll.SetNormalizedPosition({0, 1});
    ui.Walk([&](const UiDrawItem& item) { drawnRows += item.object == &row ? 1 : 0; });
    EXPECT_EQ(drawnRows, 0); // scrolled out of view: not drawn either
}

TEST_F(UiHitTest, ElementsAddedWhileTheCanvasExistedBeforeTheSystemAreFound) {
    // A canvas made before the system is added, and one made on an inactive object and activated later.
    Engine other;
    Scene& otherScene = other.LoadEmptyScene();
    GameObject& early = otherScene.CreateGameObject("Early");
    early.AddComponent<Canvas>();
    GameObject& hidden = otherScene.CreateGameObject("Late");
    hidden.SetActive(false);
    hidden.AddComponent<Canvas>().SetSortOrder(5);
    // Added after both canvases, so the system has to pick up those that already exist, including
    // the one on an inactive object.
    auto& otherUi = other.AddSystem(std::make_unique<UiSystem>(other), {FramePhase::Input});
    GameObject& a = otherScene.CreateGameObject("A", &early.GetTransform());
    a.AddComponent<Image>();
    GameObject& b = otherScene.CreateGameObject("B", &hidden.GetTransform());
    b.AddComponent<Image>();

    EXPECT_EQ(otherUi.HitTest({1, 1}), &a); // no RectTransform: fills its parent
    // B's canvas has sort order 5 and covers A as soon as it is active, without a frame in
    // between.
    hidden.SetActive(true);
    EXPECT_EQ(otherUi.HitTest({1, 1}), &b);
}

TEST_F(UiHitTest, WalkGivesVisibleElementsInDrawOrderWithTheirAlpha) {
    // The popup's elements are created before the Hud's bar, so a walk in creation order would
    // give a different list from one in draw order.
    GameObject& hud = MakeCanvas("Hud", 0);
    GameObject& popup = MakeCanvas("Popup", 1);
    GameObject& panel = MakeImage("Panel", popup, {0, 0}, {100, 100});
    panel.AddComponent<CanvasGroup>().SetAlpha(0.5f);
    GameObject& title = MakeBox("Title", panel, {0, 0}, {100, 20});
    title.AddComponent<Text>().SetText("暂停");
    // Alpha multiplies down the hierarchy: the title's 0.5 inside the panel's 0.5 gives 0.25.
    title.AddComponent<CanvasGroup>().SetAlpha(0.5f);
    GameObject& bar = MakeImage("Bar", hud, {0, 0}, {540, 40});
    GameObject& gone = MakeImage("Gone", hud, {0, 0}, {10, 10});
    gone.AddComponent<CanvasGroup>().SetAlpha(0.0f);
    MakeBox("Empty", hud, {0, 0}, {10, 10});

    std::vector<std::pair<const GameObject*, float>> drawn;
    ui.Walk([&](const UiDrawItem& item) { drawn.emplace_back(item.object, item.alpha); });
    // Gone is left out for its zero alpha, Empty and the canvases because they have nothing to
    // draw. The alphas are powers of two, so comparing the floats exactly works.
    const std::vector<std::pair<const GameObject*, float>> expected{{&bar, 1.0f}, {&panel, 0.5f}, {&title, 0.25f}};
    EXPECT_EQ(drawn, expected);
}

} // namespace
} // namespace holdout::test
