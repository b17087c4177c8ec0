#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/input/IInputSource.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace holdout::test {

// Input to be fed inside the next frame, after Input::BeginFrame, so its edges (went down, went up this
// frame) are seen by everything in that frame, as the window's events are.
class NextFrameInput final : public IInputSource {
public:
    void Add(std::function<void(Input&)> feed) { _pending.push_back(std::move(feed)); }
    void Feed(Input& input, const InputFrame&) override {
        for (auto& feed : std::exchange(_pending, {})) {
            feed(input);
        }
    }

private:
    std::vector<std::function<void(Input&)>> _pending;
};

// An engine with the UI system on the reference-size screen (540 x 960, canvas scale 1), and helpers that
// lay out boxes by their top-left corner and size in canvas pixels.
class UiFixture : public ::testing::Test {
protected:
    UiFixture()
        : scene(engine.LoadEmptyScene()),
          ui(engine.AddSystem(std::make_unique<UiSystem>(engine), {FramePhase::Input})) {
        engine.AddInputSource(nextFrame);
    }

    GameObject& MakeCanvas(const std::string& name, int sortOrder = 0) {
        GameObject& go = scene.CreateGameObject(name);
        go.AddComponent<RectTransform>();
        go.AddComponent<Canvas>().SetSortOrder(sortOrder);
        return go;
    }

    // A box hung from its parent's top-left corner.
    GameObject& MakeBox(const std::string& name, GameObject& parent, Vec2 topLeft, Vec2 size) {
        GameObject& go = scene.CreateGameObject(name, &parent.GetTransform());
        auto& rect = go.AddComponent<RectTransform>();
        rect.SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
        rect.SetPivot({0.0f, 0.0f});
        rect.SetAnchoredPosition(topLeft);
        rect.SetSizeDelta(size);
        return go;
    }

    GameObject& MakeImage(const std::string& name, GameObject& parent, Vec2 topLeft, Vec2 size) {
        GameObject& go = MakeBox(name, parent, topLeft, size);
        go.AddComponent<Image>();
        return go;
    }

    // A button with an image and a label child "Label", counting its clicks into `clicks`.
    Button& MakeButton(const std::string& name, GameObject& parent, Vec2 topLeft, Vec2 size, int* clicks = nullptr) {
        GameObject& go = MakeImage(name, parent, topLeft, size);
        auto& button = go.AddComponent<Button>();
        GameObject& label = scene.CreateGameObject("Label", &go.GetTransform());
        label.AddComponent<RectTransform>().Stretch();
        label.AddComponent<Text>().SetText(name);
        if (clicks != nullptr) {
            button.AddListener([clicks] { ++*clicks; });
        }
        return button;
    }

    // A full-screen joystick area.
    Joystick& MakeJoystick(GameObject& canvas) {
        GameObject& go = scene.CreateGameObject("Joystick", &canvas.GetTransform());
        go.AddComponent<RectTransform>().Stretch();
        return go.AddComponent<Joystick>();
    }

    void Step() { engine.Step(1.0f / 60.0f); }
    void Down(Vec2 p) {
        engine.GetInput().PointerDown(p);
        Step();
    }
    void Move(Vec2 p) {
        engine.GetInput().PointerMove(p);
        Step();
    }
    void Up(Vec2 p) {
        engine.GetInput().PointerUp(p);
        Step();
    }
    void Tap(Vec2 p) {
        Down(p);
        Up(p);
    }
    // A press and release inside one frame, as a fast tap on a slow frame arrives.
    void QuickTap(Vec2 p) {
        nextFrame.Add([p](Input& input) {
            input.PointerDown(p);
            input.PointerUp(p);
        });
        Step();
    }

    // Declared before the engine, so it outlives it.
    NextFrameInput nextFrame;
    Engine engine;
    Scene& scene;
    UiSystem& ui;
};

} // namespace holdout::test
