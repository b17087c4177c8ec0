/*
 * Checks that a canvas carrying InjectCameraInCanvas ends up with the camera of the object that
 * carries CameraHandler. The moment differs: a canvas made during play has it as soon as the
 * component is added, while one loaded with the scene gets it in the first frame. With no handler
 * in the scene, the canvas keeps an empty camera and an error is logged.
 */
#include <gtest/gtest.h>

#include "engine/camera/Camera.h"
#include "engine/ui/Canvas.h"
#include "framework/di/CameraHandler.h"
#include "framework/di/InjectCameraInCanvas.h"
#include "tests/framework/di/DiFixture.h"
#include "tests/support/LogCapture.h"

namespace holdout {
namespace {

TEST(CameraInjectionTest, ACanvasTemplateReceivesTheSceneCamera) {
    testing::LoadedScene world;
    world.System();
    GameObject& cameraObject = world.Object("Main Camera");
    auto& camera = cameraObject.AddComponent<Camera>();
    auto& handler = cameraObject.AddComponent<CameraHandler>();
    world.Load();
    world.Frame();

    // Created during play, as screens are.
    GameObject& screen = world.Object("Screen");
    auto& canvas = screen.AddComponent<Canvas>();
    // No Frame() follows before the checks, so adding this component must be enough to hand over
    // the camera.
    screen.AddComponent<InjectCameraInCanvas>();

    EXPECT_EQ(handler.Camera.Get(), &camera);
    EXPECT_EQ(canvas.WorldCamera().Get(), &camera);
}

TEST(CameraInjectionTest, ACanvasPresentAtLoadIsGivenTheCameraInTheStartPass) {
    testing::LoadedScene world;
    GameObject& screen = world.Object("Screen"); // ahead of the camera in the hierarchy
    auto& canvas = screen.AddComponent<Canvas>();
    screen.AddComponent<InjectCameraInCanvas>();
    world.System();
    GameObject& cameraObject = world.Object("Main Camera");
    auto& camera = cameraObject.AddComponent<Camera>();
    cameraObject.AddComponent<CameraHandler>();
    world.Load();
    // Load() wakes the objects but does not run the start pass; that comes with the first Frame().
    EXPECT_FALSE(canvas.WorldCamera());

    world.Frame();
    EXPECT_EQ(canvas.WorldCamera().Get(), &camera);
}

TEST(CameraInjectionTest, WithoutACameraHandlerTheCanvasIsLeftAloneAndTheFailureLogged) {
    testing::LogCapture log;
    testing::LoadedScene world;
    world.System();
    GameObject& screen = world.Object("Screen");
    auto& canvas = screen.AddComponent<Canvas>();
    screen.AddComponent<InjectCameraInCanvas>();
    world.Load();
    world.Frame();

    EXPECT_FALSE(canvas.WorldCamera());
    EXPECT_NE(log.Text().find("OnSyncStart of InjectCameraInCanvas on 'Screen'"), std::string::npos);
}

} // namespace
} // namespace holdout
