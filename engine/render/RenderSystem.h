#pragma once

#include <memory>

#include "engine/core/IEngineSystem.h"
#include "engine/core/Math.h"

namespace holdout {

class Engine;
class GameWindow;
class SceneRenderer;
class UiRenderer;

// Draws the frame in the engine's render phase: the 3D pass through the scene's main camera, then the
// UI on top. It keeps the camera's pixel size on the window's, so the frustum game code tests against
// and the screen points it projects match what is on screen. The picture is left in the back buffer;
// the caller reads it for a screenshot if it wants one, then presents it.
//
// It owns the window, so the GL objects it made go before the context they live in, whenever the
// engine lets go of its systems.
class RenderSystem final : public IEngineSystem {
public:
    RenderSystem(Engine& engine, std::unique_ptr<GameWindow> window);
    ~RenderSystem() override;
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;

    void Step(FramePhase phase, float deltaTime) override;
    // Draws the current state again without stepping the engine (after a resize, before any frame).
    void Draw();

    GameWindow& Window() const { return *_window; }
    const SceneRenderer& Scene3d() const { return *_scene; }
    const UiRenderer& Ui() const { return *_ui; }

private:
    Engine& _engine;
    std::unique_ptr<GameWindow> _window;
    std::unique_ptr<SceneRenderer> _scene;
    std::unique_ptr<UiRenderer> _ui;
};

} // namespace holdout
