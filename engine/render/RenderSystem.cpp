/*
 * Runs the two drawing passes, 3D scene then UI, in each render phase or on a direct call to Draw.
 */
#include "engine/render/RenderSystem.h"

#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/render/DriverSetUp.h"
#include "engine/render/GameWindow.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/UiRenderer.h"

namespace holdout {

// The window is taken over first because both renderers are built on its GL context.
RenderSystem::RenderSystem(Engine& engine, std::unique_ptr<GameWindow> window)
    : _engine(engine), _window(std::move(window)), _scene(std::make_unique<SceneRenderer>()),
      _ui(std::make_unique<UiRenderer>(_window->Handle(), _window->GlContext())) {}

RenderSystem::~RenderSystem() = default;

void RenderSystem::Step(FramePhase phase, float /*deltaTime*/) {
    if (phase == FramePhase::Render) {
        Draw();
    }
}

void RenderSystem::Draw() {
    const DriverSetUp driverSetUp;
    const Vec2 screen = _window->Size();
    const Vec2 pixels = _window->DrawableSize();
    if (!_engine.HasActiveScene()) {
        _ui->Draw(_engine, nullptr, nullptr, screen);
        return;
    }
    const Scene& scene = _engine.GetActiveScene();
    Camera* camera = Camera::Main(scene);
    if (camera != nullptr) {
        // Set before either pass is handed the camera. It takes the window size, while the 3D
        // viewport takes the drawable size.
        camera->SetPixelSize(screen);
    }
    _scene->Draw(_engine, scene, camera, pixels);
    _ui->Draw(_engine, &scene, camera, screen);
}

} // namespace holdout
