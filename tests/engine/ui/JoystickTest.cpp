/*
 * Drives a full-screen joystick with simulated fingers, keys and scripted axes, and checks its
 * axes, base, knob and press notifications. Down, Move and Up each feed the engine's input and
 * then run one frame, so the checks after them see what that frame left behind. Key changes are
 * fed without a frame and need an explicit Step. Unless a test changes them, the canvas scale is 1
 * and full deflection is 100 pixels, so an expected axis is the drag in pixels divided by 100,
 * with y flipped.
 */
#include <vector>

#include "UiFixture.h"

namespace holdout::test {
namespace {

// For axes, which stay within -1..1. Knob positions are in the hundreds of pixels and get a looser
// 1e-2.
constexpr float Tolerance = 1e-4f;

class JoystickTest : public UiFixture {
protected:
    JoystickTest() : canvas(MakeCanvas("Hud")), stick(MakeJoystick(canvas)) {}

    // Must stay declared before stick: members are initialised in declaration order, and
    // MakeJoystick needs the canvas. The stick is the canvas's first child, so UI that a test adds
    // later lies above it.
    GameObject& canvas;
    Joystick& stick;
};

TEST_F(JoystickTest, DraggingFromWhereTheFingerWentDownGivesClampedAxes) {
    struct Case {
        Vec2 offset; // screen pixels from the press point
        Vec2 axes;
        Vec2 knobOffset;
    };
    // Axes are offset / 100 with y negated, cut to length 1. (-30, -40) has length 50, so it
    // passes unchanged as (-0.3, 0.4). (100, 100) has length 141.4, so it shrinks to 0.70711 on
    // both axes and the knob stops 70.711 pixels out on each.
    const Case cases[] = {
        {{50, 0}, {0.5f, 0}, {50, 0}},
        {{0, -100}, {0, 1}, {0, -100}}, // up the screen is forward
        {{0, 100}, {0, -1}, {0, 100}},
        {{-30, -40}, {-0.3f, 0.4f}, {-30, -40}},
        {{300, 0}, {1, 0}, {100, 0}}, // past the handle range
        {{100, 100}, {0.70711f, -0.70711f}, {70.711f, 70.711f}},
        {{0, 0}, {0, 0}, {0, 0}},
    };
    const Vec2 press{200, 700};
    Down(press);
    ASSERT_TRUE(stick.IsPressed());
    EXPECT_EQ(stick.BasePosition(), press);
    // All cases run within one press. Offsets are measured from the press point, not from the
    // previous case, so their order does not matter.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "offset " << c.offset.x << "," << c.offset.y);
        Move(press + c.offset);
        EXPECT_NEAR(stick.Horizontal(), c.axes.x, Tolerance);
        EXPECT_NEAR(stick.Vertical(), c.axes.y, Tolerance);
        EXPECT_NEAR(stick.Direction().x, c.axes.x, Tolerance);
        EXPECT_NEAR(stick.Direction().y, c.axes.y, Tolerance);
        EXPECT_LE(glm::length(stick.Direction()), 1.0f + Tolerance);
        EXPECT_NEAR(stick.KnobPosition().x, press.x + c.knobOffset.x, 1e-2f);
        EXPECT_NEAR(stick.KnobPosition().y, press.y + c.knobOffset.y, 1e-2f);
        EXPECT_EQ(stick.BasePosition(), press); // the base stays where the finger went down
    }
    // The last case left the stick centred. Deflecting it again makes the zero after Up the work
    // of the release.
    Move(press + Vec2{60, 0});
    Up(press + Vec2{60, 0});
    EXPECT_FALSE(stick.IsPressed());
    EXPECT_EQ(stick.Direction(), Vec2(0, 0));
    EXPECT_EQ(stick.KnobPosition(), stick.BasePosition());

    // The next press starts a new base where the finger lands.
    Down({400, 300});
    EXPECT_EQ(stick.BasePosition(), Vec2(400, 300));
    EXPECT_EQ(stick.Direction(), Vec2(0, 0));
}

TEST_F(JoystickTest, HandleRangeIsInCanvasPixels) {
    // With a range of 50, a drag of 25 pixels is half deflection.
    stick.SetHandleRange(50);
    Down({200, 700});
    Move({225, 700});
    EXPECT_NEAR(stick.Horizontal(), 0.5f, Tolerance);
    Up({225, 700});

    // On a screen twice the reference size the same range is twice as many screen pixels.
    engine.GetInput().SetScreenSize({1080, 1920});
    // The canvas scale is now 2, so the range of 50 covers 100 screen pixels and a drag of 50
    // still gives 0.5.
    Down({400, 1400});
    Move({450, 1400});
    EXPECT_NEAR(stick.Horizontal(), 0.5f, Tolerance);
}

TEST_F(JoystickTest, PressAndReleaseAreNotifiedAndDestroyedSubscribersSkipped) {
    GameObject& hero = scene.CreateGameObject("Hero");
    GameObject& camera = scene.CreateGameObject("CameraRig");
    std::vector<bool> heroSaw;
    std::vector<bool> cameraSaw;
    // The first argument ties the subscription to an object: once hero is destroyed, its callback
    // is no longer called.
    stick.SubscribeOnClick(&hero, [&](bool pressed) { heroSaw.push_back(pressed); });
    const auto cameraId = stick.SubscribeOnClick(&camera, [&](bool pressed) { cameraSaw.push_back(pressed); });

    Down({100, 800});
    Move({150, 800}); // a drag is not a press
    Up({150, 800});
    EXPECT_EQ(heroSaw, (std::vector<bool>{true, false}));
    EXPECT_EQ(cameraSaw, (std::vector<bool>{true, false}));

    // The two subscriptions end by different routes, hero's with its owner and the camera's by id.
    // An id works once, so the second unsubscribe returns false.
    scene.Destroy(hero);
    EXPECT_TRUE(stick.UnsubscribeOnClick(cameraId));
    EXPECT_FALSE(stick.UnsubscribeOnClick(cameraId));
    Step();
    Tap({100, 800});
    // Still the two entries from the first press; a live subscriber would have gained another true
    // and false from the tap.
    EXPECT_EQ(heroSaw.size(), 2u);
    EXPECT_EQ(cameraSaw.size(), 2u);
}

TEST_F(JoystickTest, UiDrawnAboveTheStickTakesThePressAndCountsAsOverTheUi) {
    int clicks = 0;
    // Covers 400..500 by 800..900, so the press at (450, 850) lands in its middle. As a later
    // sibling of the stick it is hit first.
    MakeButton("Skill", canvas, {400, 800}, {100, 100}, &clicks);
    GameObject& bar = MakeImage("HealthBar", canvas, {0, 0}, {540, 40});
    std::vector<bool> presses;
    // An empty owner makes a subscription that is bound to no object.
    stick.SubscribeOnClick({}, [&](bool pressed) { presses.push_back(pressed); });

    Down({450, 850});
    EXPECT_FALSE(stick.IsPressed());
    EXPECT_TRUE(ui.IsPointerOverUI());
    Up({450, 850});
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(presses.empty());

    // No finger is down here, so these moves only change what the pointer hovers over.
    Move({200, 500});
    EXPECT_FALSE(ui.IsPointerOverUI()); // the bare joystick area is not "the UI"
    EXPECT_TRUE(ui.IsPointerOver(stick.GetGameObject()));
    Move({200, 20});
    EXPECT_TRUE(ui.IsPointerOverUI());
    EXPECT_TRUE(ui.IsPointerOver(bar));
    EXPECT_TRUE(ui.IsPointerOver(canvas)); // the canvas holds what is hit
    EXPECT_FALSE(ui.IsPointerOver(stick.GetGameObject()));
}

// Game code in Update asks whether this frame's tap was meant for the UI.
class TapProbe final : public Behaviour {
public:
    void Update() override {
        // A quick tap sets both edges in the same frame. Testing them in one condition records one
        // answer per frame, not one per edge.
        if (GetInput().GetPointerUp() || GetInput().GetPointerDown()) {
            answers.push_back(GetEngine().GetSystem<UiSystem>()->IsPointerOverUI());
        }
    }
    std::vector<bool> answers;
};

TEST_F(JoystickTest, ATapOnAButtonThatClosesItsPanelStillReadsAsOverTheUiThatFrame) {
    GameObject& panel = MakeImage("Panel", canvas, {100, 100}, {300, 300});
    // Placed relative to the panel, so on screen it covers 100..200 on both axes and the tap at
    // (150, 150) hits it.
    Button& close = MakeButton("Close", panel, {0, 0}, {100, 100});
    close.AddListener([&] { panel.SetActive(false); });
    auto& probe = scene.CreateGameObject("Probe").AddComponent<TapProbe>();

    QuickTap({150, 150});
    EXPECT_FALSE(panel.ActiveSelf());
    // The listener has already hidden the panel by the end of the frame. A fresh hit test made
    // after that would find nothing under the pointer, so the answer has to come from what the tap
    // landed on.
    EXPECT_EQ(probe.answers, (std::vector<bool>{true}));
    EXPECT_FALSE(ui.IsPointerOverUI()); // after the frame, only what is there now counts
}

TEST_F(JoystickTest, KeyboardDrivesTheSameStickUnlessAFingerIsOnIt) {
    std::vector<bool> presses;
    stick.SubscribeOnClick({}, [&](bool pressed) { presses.push_back(pressed); });
    Input& input = engine.GetInput();

    input.KeyDown(Key::D);
    Step();
    EXPECT_TRUE(stick.IsPressed());
    EXPECT_EQ(stick.Direction(), Vec2(1, 0));
    input.KeyDown(Key::UpArrow);
    Step();
    // Two keys give (1, 1), which is cut to length 1: 1 / sqrt(2) = 0.70711 per axis.
    EXPECT_NEAR(stick.Horizontal(), 0.70711f, Tolerance);
    EXPECT_NEAR(stick.Vertical(), 0.70711f, Tolerance);
    input.KeyUp(Key::D);
    input.KeyUp(Key::UpArrow);
    Step();
    EXPECT_FALSE(stick.IsPressed());
    EXPECT_EQ(stick.Direction(), Vec2(0, 0));
    // Adding a second key to a held one is not a new press, so there is one true and one false.
    EXPECT_EQ(presses, (std::vector<bool>{true, false}));

    Down({200, 700});
    Move({150, 700});
    // S alone would pull the stick to (0, -1). The finger, 50 pixels left of its base, keeps it at
    // (-0.5, 0).
    input.KeyDown(Key::S);
    Step();
    EXPECT_NEAR(stick.Horizontal(), -0.5f, Tolerance);
    EXPECT_NEAR(stick.Vertical(), 0.0f, Tolerance);

    // S is still down, so keyboard control goes off before the finger lifts; otherwise the key
    // could keep the stick pressed.
    stick.SetKeyboardControl(false);
    Up({150, 700});
    EXPECT_FALSE(stick.IsPressed());
}

TEST_F(JoystickTest, ScriptedAxesHoldUntilChangedAndAreClamped) {
    std::vector<bool> presses;
    stick.SubscribeOnClick({}, [&](bool pressed) { presses.push_back(pressed); });
    // (3, 4) has length 5 and is cut to (0.6, 0.8). Two frames pass without another call to show
    // that the value holds. The knob sits 0.8 * 100 = 80 pixels above the base.
    stick.SetAxes({3, 4}, true);
    Step();
    Step();
    EXPECT_TRUE(stick.IsPressed());
    EXPECT_NEAR(stick.Horizontal(), 0.6f, Tolerance);
    EXPECT_NEAR(stick.Vertical(), 0.8f, Tolerance);
    EXPECT_NEAR(stick.KnobPosition().y, stick.BasePosition().y - 80.0f, 1e-2f);
    // The stick is already pressed, so this call changes the axes without a second notification.
    stick.SetAxes({0.5f, 0}, true);
    stick.SetAxes({0, 0}, false);
    Step();
    EXPECT_FALSE(stick.IsPressed());
    EXPECT_EQ(presses, (std::vector<bool>{true, false}));
}

TEST_F(JoystickTest, ASyntheticPressAndReleaseRecentresTheStickUntilTheFingerLifts) {
    std::vector<bool> presses;
    stick.SubscribeOnClick({}, [&](bool pressed) { presses.push_back(pressed); });
    Down({200, 700});
    Move({260, 700});
    ASSERT_GT(stick.Horizontal(), 0.5f);

    // Game code (a cutscene starting) re-centres the stick while the finger is still down.
    stick.PointerDown({200, 700});
    stick.PointerUp({200, 700});
    EXPECT_FALSE(stick.IsPressed());
    EXPECT_EQ(stick.Direction(), Vec2(0, 0));
    // The finger is now 100 pixels from where it went down, which would be full deflection if it
    // still held the stick.
    Move({300, 700});
    EXPECT_EQ(stick.Direction(), Vec2(0, 0));
    Up({300, 700});
    // The synthetic press came while the stick was held and adds no second true, and lifting the
    // real finger adds no second false.
    EXPECT_EQ(presses, (std::vector<bool>{true, false}));

    Down({100, 100});
    Move({150, 100});
    EXPECT_NEAR(stick.Horizontal(), 0.5f, Tolerance);
}

TEST_F(JoystickTest, HidingTheStickWhileHeldReleasesIt) {
    std::vector<bool> presses;
    stick.SubscribeOnClick({}, [&](bool pressed) { presses.push_back(pressed); });
    Down({200, 700});
    Move({260, 700});
    // The release happens inside SetActive, with no frame in between, and subscribers are told at
    // once. The later Up must not notify them again.
    stick.GetGameObject().SetActive(false);
    EXPECT_FALSE(stick.IsPressed());
    EXPECT_EQ(stick.Direction(), Vec2(0, 0));
    EXPECT_EQ(presses, (std::vector<bool>{true, false}));
    Up({260, 700});
    EXPECT_EQ(presses.size(), 2u);
}

} // namespace
} // namespace holdout::test
