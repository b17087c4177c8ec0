/*
 * Builds SDL events by hand, pushes them through an SdlInputSource and checks what comes out on a
 * Joystick, in the engine's Input or as a WindowAction. Each test starts with its own engine,
 * canvas and full-screen stick. Pushing an event returns its window action at once, but the stick
 * and the keys change only when the engine steps and the source is fed, so most tests go through
 * Frame, which does both in that order. The developer-key test feeds a separate Input itself
 * instead.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/render/SdlInputSource.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace holdout {
namespace {

// SDL_Event is a union, so the position must go into the member that matches the type: motion for
// a move, button for a press or a release. Fractions of a pixel are cut off by the casts.
SDL_Event Mouse(Uint32 type, float x, float y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = static_cast<Sint32>(x);
        e.motion.y = static_cast<Sint32>(y);
        // Any id but SDL_TOUCH_MOUSEID stands for a real mouse; the touch test below overwrites it
        // on a button event.
        e.motion.which = 0;
    } else {
        e.button.x = static_cast<Sint32>(x);
        e.button.y = static_cast<Sint32>(y);
        e.button.button = SDL_BUTTON_LEFT;
        e.button.which = 0;
    }
    return e;
}

// SDL gives finger positions as fractions of the window from 0 to 1, so callers pass 0.5 for the
// middle and not a pixel. The id must stay the same from down to up for the events to belong to
// one finger.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// Only the scancode is filled in, so a key is known by its place on the keyboard and not by the
// character it types. The zeroed event also leaves repeat at 0, which makes a key down a first
// press.
SDL_Event KeyEvent(Uint32 type, SDL_Scancode code, Uint16 mod = KMOD_NONE) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = code;
    e.key.keysym.mod = mod;
    return e;
}

// SDL reports focus changes under the one type SDL_WINDOWEVENT; the event field inside says which
// change it was.
SDL_Event WindowEvent(SDL_WindowEventID id) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = static_cast<Uint8>(id);
    return e;
}

// A stage's floating stick as content lays it out: a canvas at the reference size with the stick's
// press area over the whole screen, driven by the window's events.
class JoystickSdlInput : public ::testing::Test {
protected:
    // The source is registered before the scene exists, and the closing step runs one frame
    // without events, so a test's first push meets a scene that has already been through a frame.
    JoystickSdlInput() {
        engine.AddSystem(std::make_unique<UiSystem>(engine), {FramePhase::Input});
        engine.AddInputSource(source);
        Scene& scene = engine.LoadEmptyScene();
        auto& canvasObject = scene.CreateGameObject("JoystickCanvas");
        canvasObject.AddComponent<RectTransform>();
        canvasObject.AddComponent<Canvas>();
        auto& stickObject = scene.CreateGameObject("Joystick", &canvasObject.GetTransform());
        // Stretched over its parent, so that a press anywhere on the canvas lands on the stick.
        stickObject.AddComponent<RectTransform>().Stretch();
        stick = &stickObject.AddComponent<Joystick>();
        // Sets the scale of the drag cases: 100 pixels from the press point is an axis value of 1.
        stick->SetHandleRange(100.0f);
        engine.Step(1.0f / 60.0f);
    }

    // Pushes the events and runs the frame that feeds them.
    std::vector<WindowAction> Frame(const std::vector<SDL_Event>& events) {
        std::vector<WindowAction> actions;
        for (const SDL_Event& e : events) {
            // One action is kept for each event, in the order pushed, so the result is as long as
            // the input and tests can compare the whole vector.
            actions.push_back(source.Push(e));
        }
        engine.Step(1.0f / 60.0f);
        return actions;
    }

    Engine engine;
    SdlInputSource source;
    // Points at the component made in the constructor; the scene's object holds it, so the fixture
    // doesn't delete it.
    Joystick* stick = nullptr;
};

// Press and dragTo are window pixels with y down; axes is the expected stick value with y up.
struct DragCase {
    std::string name;
    Vec2 press;
    Vec2 dragTo;
    Vec2 axes;
};

TEST_F(JoystickSdlInput, MouseDragGivesAxesAndReleaseCentres) {
    // Range 100 canvas pixels, canvas scale 1 at 540x960. Screen y grows down, Vertical grows up.
    const std::vector<DragCase> cases{
        {"press without a drag stays centred", {270, 480}, {270, 480}, {0.0f, 0.0f}},
        {"a few pixels read as almost nothing", {270, 480}, {273, 480}, {0.03f, 0.0f}},
        {"half the range right", {100, 700}, {150, 700}, {0.5f, 0.0f}},
        {"full range up is forward", {270, 480}, {270, 380}, {0.0f, 1.0f}},
        {"down is backward", {270, 480}, {270, 530}, {0.0f, -0.5f}},
        {"past the range clamps to one", {270, 480}, {570, 780}, {0.7071f, -0.7071f}},
    };
    // The cases share one stick. Each ends with a release that is checked to centre it, so the
    // next starts from rest.
    for (const DragCase& c : cases) {
        SCOPED_TRACE(c.name);
        Frame({Mouse(SDL_MOUSEBUTTONDOWN, c.press.x, c.press.y)});
        ASSERT_TRUE(stick->IsPressed());
        // The stick floats: its base moves to the point pressed, and the drag is measured from
        // there.
        EXPECT_EQ(stick->BasePosition(), c.press);
        Frame({Mouse(SDL_MOUSEMOTION, c.dragTo.x, c.dragTo.y)});
        // From 100 to 150 is 50 of 100 pixels, so 0.5. The last case drags 300 right and 300 down,
        // about 424 pixels, and is cut to length 1 with its direction kept: 0.7071 and, as down is
        // negative, -0.7071.
        EXPECT_NEAR(stick->Horizontal(), c.axes.x, 1e-3f);
        EXPECT_NEAR(stick->Vertical(), c.axes.y, 1e-3f);
        // The small slack allows for float rounding in a clamped diagonal.
        EXPECT_LE(glm::length(stick->Direction()), 1.0f + 1e-5f);
        Frame({Mouse(SDL_MOUSEBUTTONUP, c.dragTo.x, c.dragTo.y)});
        EXPECT_FALSE(stick->IsPressed());
        EXPECT_EQ(stick->Direction(), Vec2(0.0f, 0.0f));
    }
}

TEST_F(JoystickSdlInput, FingerDragSteersInWindowPixels) {
    // Finger fractions are scaled by this size: 0.5 of 540 by 960 is the pixel 270, 480 expected
    // as the base.
    source.SetScreenSize({540.0f, 960.0f});
    Frame({Finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f)});
    ASSERT_TRUE(stick->IsPressed());
    EXPECT_EQ(stick->BasePosition(), Vec2(270.0f, 480.0f));
    // Works back from pixels to a fraction: x 170 is 100 left of the base, the full range, so
    // Horizontal is -1.
    Frame({Finger(SDL_FINGERMOTION, 7, (270.0f - 100.0f) / 540.0f, 0.5f)});
    EXPECT_NEAR(stick->Horizontal(), -1.0f, 1e-3f);
    EXPECT_NEAR(stick->Vertical(), 0.0f, 1e-3f);
    Frame({Finger(SDL_FINGERUP, 7, 0.2f, 0.5f)});
    EXPECT_FALSE(stick->IsPressed());
}

TEST_F(JoystickSdlInput, TouchGeneratedMouseEventsAreNotCountedTwice) {
    // SDL can also send a mouse event for a touch, marked with SDL_TOUCH_MOUSEID. Taking it as
    // well as the finger event would press the stick twice for one touch.
    SDL_Event synthetic = Mouse(SDL_MOUSEBUTTONDOWN, 100, 100);
    synthetic.button.which = SDL_TOUCH_MOUSEID;
    Frame({synthetic});
    EXPECT_FALSE(stick->IsPressed());
    // The event must leave no pointer at all, not just miss the stick.
    EXPECT_FALSE(engine.GetInput().GetPointer());
}

struct KeyCase {
    std::string name;
    std::vector<SDL_Scancode> held;
    Vec2 axes;
};

TEST_F(JoystickSdlInput, MovementKeysDriveTheSameStick) {
    // One over the square root of two: two keys at right angles give a direction of length 1, not
    // the longer 1, 1.
    const float d = 0.7071f;
    const std::vector<KeyCase> cases{
        {"W", {SDL_SCANCODE_W}, {0, 1}},
        {"S", {SDL_SCANCODE_S}, {0, -1}},
        {"A", {SDL_SCANCODE_A}, {-1, 0}},
        {"D", {SDL_SCANCODE_D}, {1, 0}},
        {"Up", {SDL_SCANCODE_UP}, {0, 1}},
        {"Down", {SDL_SCANCODE_DOWN}, {0, -1}},
        {"Left", {SDL_SCANCODE_LEFT}, {-1, 0}},
        {"Right", {SDL_SCANCODE_RIGHT}, {1, 0}},
        {"W+D", {SDL_SCANCODE_W, SDL_SCANCODE_D}, {d, d}},
        {"A+Down", {SDL_SCANCODE_A, SDL_SCANCODE_DOWN}, {-d, -d}},
        {"W+S cancel", {SDL_SCANCODE_W, SDL_SCANCODE_S}, {0, 0}},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        // All keys of a case go down in one frame and up in another, so none is still held when
        // the next case starts.
        std::vector<SDL_Event> down;
        std::vector<SDL_Event> up;
        for (const SDL_Scancode code : c.held) {
            down.push_back(KeyEvent(SDL_KEYDOWN, code));
            up.push_back(KeyEvent(SDL_KEYUP, code));
        }
        Frame(down);
        EXPECT_NEAR(stick->Horizontal(), c.axes.x, 1e-3f);
        EXPECT_NEAR(stick->Vertical(), c.axes.y, 1e-3f);
        Frame(up);
        EXPECT_FALSE(stick->IsPressed());
        EXPECT_EQ(stick->Direction(), Vec2(0.0f, 0.0f));
    }
}

TEST_F(JoystickSdlInput, DeveloperKeysReachInputAsEngineKeys) {
    const std::vector<std::pair<SDL_Scancode, Key>> keys{
        {SDL_SCANCODE_DELETE, Key::Delete},
        {SDL_SCANCODE_LSHIFT, Key::LeftShift},
        {SDL_SCANCODE_LCTRL, Key::LeftControl},
        {SDL_SCANCODE_K, Key::K},
        {SDL_SCANCODE_Q, Key::Q},
        {SDL_SCANCODE_T, Key::T},
        {SDL_SCANCODE_L, Key::L},
        {SDL_SCANCODE_O, Key::O},
        {SDL_SCANCODE_J, Key::J},
        {SDL_SCANCODE_P, Key::P},
        {SDL_SCANCODE_F, Key::F},
        {SDL_SCANCODE_Y, Key::Y},
        {SDL_SCANCODE_M, Key::M},
        {SDL_SCANCODE_ESCAPE, Key::Escape},
    };
    for (const auto& [code, key] : keys) {
        SCOPED_TRACE(std::string(KeyName(key)));
        // Seen as a press by code polling in the frame that fed it.
        source.Push(KeyEvent(SDL_KEYDOWN, code));
        // A new Input for each key, so the press can't be mixed up with state from the key before.
        // The release is fed to the same probe, which must see the key go from held to up.
        Input probe;
        source.Feed(probe, {});
        EXPECT_TRUE(probe.GetKeyDown(key));
        EXPECT_TRUE(probe.GetKey(key));
        source.Push(KeyEvent(SDL_KEYUP, code));
        source.Feed(probe, {});
        EXPECT_FALSE(probe.GetKey(key));
    }
    // A key the engine has no use for gives nullopt and not some default key.
    EXPECT_EQ(SdlInputSource::KeyFor(SDL_SCANCODE_CAPSLOCK), std::nullopt);
}

TEST_F(JoystickSdlInput, WindowKeysAndFocusBecomeWindowActions) {
    EXPECT_EQ(Frame({KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_F12)}), std::vector{WindowAction::Screenshot});
    EXPECT_EQ(Frame({KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_F11)}), std::vector{WindowAction::ToggleFullscreen});
    // Return toggles fullscreen here with Alt held, which the event carries in its modifier field.
    EXPECT_EQ(Frame({KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_RETURN, KMOD_LALT)}),
              std::vector{WindowAction::ToggleFullscreen});

    // Focus goes while a key and the mouse are held: their releases will never come, so both let go now.
    Frame({KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_W)});
    ASSERT_TRUE(stick->IsPressed());
    EXPECT_EQ(Frame({WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST)}), std::vector{WindowAction::Pause});
    EXPECT_FALSE(stick->IsPressed());
    // No key up was pushed for W, so the lost focus alone must have released it.
    EXPECT_FALSE(engine.GetInput().GetKey(Key::W));
    EXPECT_EQ(Frame({WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)}), std::vector{WindowAction::Resume});
}

} // namespace
} // namespace holdout
