/*
 * Tests a button through the two ways it can be used: pointer events at canvas positions, and
 * direct calls such as Click or PressButton with a scene path. The fixture builds a canvas, a
 * settings panel in it and a Close button in that, and the button's first listener adds to
 * `clicks`. Tests send pointer input or steps and then compare the counter, the pressed state and
 * the tint. The counter keeps running within a test, so later expectations include earlier clicks.
 */
#include <memory>
#include <stdexcept>
#include <vector>

#include "UiFixture.h"
#include "tests/support/LogCapture.h"

namespace holdout::test {
namespace {

using holdout::testing::LogCapture;

class ButtonTest : public UiFixture {
protected:
    // Members initialise in declaration order, not in the order written here, so each parent must
    // stay declared above its child and `clicks` above the button that is given its address.
    ButtonTest()
        : canvas(MakeCanvas("Canvas")), settings(MakeImage("Settings", canvas, {0, 0}, {540, 960})),
          close(MakeButton("Close", settings, {100, 100}, {100, 50}, &clicks)) {}

    // The button covers x 100 to 200 and y 100 to 150, so this is its centre. OffClose misses the
    // button but is still on the panel.
    static constexpr Vec2 OnClose{150, 125};
    static constexpr Vec2 OffClose{300, 300};

public: // the table of blocking cases reaches in from lambdas
    int clicks = 0;
    GameObject& canvas;
    GameObject& settings;
    Button& close;
};

TEST_F(ButtonTest, ClicksWhenThePointerComesUpOverTheButtonItWentDownOn) {
    Down(OnClose);
    EXPECT_TRUE(close.IsPressed());
    EXPECT_EQ(close.CurrentTint(), close.PressedColor());
    EXPECT_EQ(clicks, 0);
    Step(); // held
    EXPECT_EQ(clicks, 0);
    Up(OnClose);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(close.IsPressed());
    EXPECT_EQ(close.CurrentTint(), close.NormalColor());
}

TEST_F(ButtonTest, SlidingOffAndBackKeepsThePressButReleasingOffCancelsIt) {
    Down(OnClose);
    Move(OffClose);
    // Off the button it no longer counts as pressed, yet the press is remembered, so sliding back
    // restores it without a new Down.
    EXPECT_FALSE(close.IsPressed());
    Move(OnClose + Vec2{10, 0});
    EXPECT_TRUE(close.IsPressed());
    Up(OnClose + Vec2{10, 0});
    EXPECT_EQ(clicks, 1);

    Down(OnClose);
    Move(OffClose);
    Up(OffClose);
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, APressThatStartedElsewhereNeverClicks) {
    int otherClicks = 0;
    MakeButton("Other", settings, {300, 100}, {100, 50}, &otherClicks);
    Down(OffClose);
    Move(OnClose);
    EXPECT_FALSE(close.IsPressed());
    Up(OnClose);
    // The centre of the other button. Going down on one button and up on another must click
    // neither.
    Down({350, 125});
    Up(OnClose);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(otherClicks, 0);
}

TEST_F(ButtonTest, ATapShorterThanAFrameStillClicks) {
    QuickTap(OnClose);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(close.IsPressed());
}

TEST_F(ButtonTest, PressesOnTheLabelGoToTheButton) {
    // As a raycast target the label can be hit itself, so the press has to find its way up to the
    // button that holds it.
    close.GetGameObject().GetTransform().Find("Label")->GetGameObject().GetComponent<Text>()->SetRaycastTarget(true);
    Tap(OnClose);
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, AButtonThePlayerCannotUseNeitherPressesNorClicks) {
    struct Case {
        const char* name;
        // A plain function pointer can't hold a capturing lambda, so the fixture is passed in as
        // an argument.
        void (*block)(ButtonTest& t);
    };
    const Case cases[] = {
        {"not interactable", [](ButtonTest& t) { t.close.SetInteractable(false); }},
        {"component disabled", [](ButtonTest& t) { t.close.SetEnabled(false); }},
        {"object inactive", [](ButtonTest& t) { t.close.GetGameObject().SetActive(false); }},
        {"panel inactive", [](ButtonTest& t) { t.settings.SetActive(false); }},
        {"parent group not interactable",
         [](ButtonTest& t) { t.settings.AddComponent<CanvasGroup>().SetInteractable(false); }},
        {"canvas disabled", [](ButtonTest& t) { t.canvas.GetComponent<Canvas>()->SetEnabled(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.block(*this);
        EXPECT_FALSE(close.IsEffectivelyInteractable());
        EXPECT_EQ(close.CurrentTint(), close.DisabledColor());
        Down(OnClose);
        EXPECT_FALSE(close.IsPressed());
        Up(OnClose);
        // Pressing by path bypasses the pointer but must obey the same blocking rules.
        EXPECT_FALSE(ui.PressButton("Canvas/Settings/Close"));
        EXPECT_EQ(clicks, 0);

        // Undo for the next case.
        close.SetInteractable(true);
        close.SetEnabled(true);
        close.GetGameObject().SetActive(true);
        settings.SetActive(true);
        // The group added by its case stays on the panel, so it is switched back to interactable
        // instead of being removed.
        for (CanvasGroup* group : settings.GetComponents<CanvasGroup>()) {
            group->SetInteractable(true);
        }
        canvas.GetComponent<Canvas>()->SetEnabled(true);
        // Stops the test here if the undo missed something, since the next case would otherwise
        // pass because of the previous block.
        ASSERT_TRUE(close.IsEffectivelyInteractable());
    }
}

TEST_F(ButtonTest, AGroupIgnoringItsParentsMakesItsButtonsUsableAgain) {
    settings.AddComponent<CanvasGroup>().SetInteractable(false);
    // The nearer group cuts the button off from the panel's group, which stays not interactable.
    close.GetGameObject().AddComponent<CanvasGroup>().SetIgnoreParentGroups(true);
    EXPECT_TRUE(close.IsEffectivelyInteractable());
    Tap(OnClose);
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, ButtonMadeUnusableWhileHeldDoesNotClickOnRelease) {
    Down(OnClose);
    settings.AddComponent<CanvasGroup>().SetInteractable(false);
    Step();
    EXPECT_FALSE(close.IsPressed());
    Up(OnClose);
    EXPECT_EQ(clicks, 0);
}

TEST_F(ButtonTest, ListenersRunInOrderAndAThrowingOneIsLoggedWithoutStoppingTheRest) {
    std::vector<int> calls;
    // Drops the fixture's counting listener too, so only the three below run.
    close.RemoveAllListeners();
    close.AddListener([&] { calls.push_back(1); });
    close.AddListener([&] {
        calls.push_back(2);
        throw std::runtime_error("settings could not be saved");
    });
    close.AddListener([&] { calls.push_back(3); });
    LogCapture log;
    close.Click();
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 3}));
    EXPECT_NE(log.Text().find("settings could not be saved"), std::string::npos) << log.Text();
    // The log must also name the button, so that a failing listener can be traced to it.
    EXPECT_NE(log.Text().find("Close"), std::string::npos) << log.Text();
}

TEST_F(ButtonTest, AListenerWhoseOwnerWasDestroyedIsSkipped) {
    GameObject& screen = scene.CreateGameObject("ResultsScreen");
    int ownedCalls = 0;
    close.AddListener([&] { ++ownedCalls; }, &screen);
    close.Click();
    EXPECT_EQ(ownedCalls, 1);
    scene.Destroy(screen);
    // The destroy takes effect during a step, so the owner is gone only after this one.
    Step();
    close.Click();
    EXPECT_EQ(ownedCalls, 1);
    EXPECT_EQ(clicks, 2); // the unowned listener still runs
}

TEST_F(ButtonTest, ListenersChangedDuringAClickTakeEffectFromTheNextClick) {
    int late = 0;
    // Each click adds one more inner listener. The first click runs none of them, and the second
    // runs only the one added by the first.
    close.AddListener([&] { close.AddListener([&] { ++late; }); });
    close.Click();
    EXPECT_EQ(late, 0);
    close.Click();
    EXPECT_EQ(late, 1);
    close.AddListener([&] { close.RemoveAllListeners(); });
    const int before = clicks;
    close.Click();
    close.Click();
    // The first of these clicks still reaches the counter although a listener clears the list
    // during it. The second finds no listeners.
    EXPECT_EQ(clicks, before + 1);
}

TEST_F(ButtonTest, PressButtonAndReadLabelWorkByScenePath) {
    EXPECT_TRUE(ui.PressButton("Canvas/Settings/Close"));
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(ui.PressButton("Canvas/Settings/Missing"));
    EXPECT_FALSE(ui.PressButton("Canvas/Settings")); // no button there
    EXPECT_EQ(ui.ReadLabel("Canvas/Settings/Close/Label"), "Close");

    GameObject& title = MakeBox("Title", settings, {0, 0}, {540, 80});
    // Text outside ASCII must come back unchanged.
    title.AddComponent<Text>().SetText("设置 · 音量 100%");
    EXPECT_EQ(ui.ReadLabel("Canvas/Settings/Title"), "设置 · 音量 100%");
    EXPECT_EQ(ui.ReadLabel("Canvas/Settings"), std::nullopt); // no text there
    EXPECT_EQ(ui.ReadLabel("Canvas/Nowhere"), std::nullopt);

    // A hidden panel: its button refuses and its labels cannot be read.
    settings.SetActive(false);
    EXPECT_FALSE(ui.PressButton("Canvas/Settings/Close"));
    EXPECT_EQ(ui.ReadLabel("Canvas/Settings/Title"), std::nullopt);
    // Still 1 from the first press: none of the refused ones reached the listener.
    EXPECT_EQ(clicks, 1);
}

} // namespace
} // namespace holdout::test
