/*
 * Checks how a Camera maps between world, screen and viewport, what its frustum lets through, and
 * which camera a scene treats as its main one. Screen points are in pixels from the top left with
 * y running down, and their z is the distance ahead of the camera, not a depth-buffer value. The
 * tests place a camera in an empty scene, derive the expected numbers from its pose and settings
 * by trigonometry or from its own matrix, and compare within small tolerances. Many repeat this
 * over a set of poses, so that a swapped axis or sign cannot hide behind a camera at the origin.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"

namespace holdout {
namespace {

constexpr float Pi = 3.14159265358979f;

// The engine is declared before the scene because members are initialised in that order and the
// scene reference comes from the engine. Each test gets a fresh pair.
struct CameraTest : testing::Test {
    Engine engine;
    Scene& scene = engine.LoadEmptyScene();

    // Calls within one test add cameras to the same scene, so loops over poses leave the earlier
    // ones in place. Only the tests of Camera::Main depend on which others exist.
    Camera& MakeCamera(const std::string& name, Vec3 position = Vec3(0.0f), Vec3 euler = Vec3(0.0f)) {
        GameObject& go = scene.CreateGameObject(name);
        go.GetTransform().SetPosition(position);
        go.GetTransform().SetEulerAngles(euler);
        return go.AddComponent<Camera>();
    }
};

// The tolerance holds for each axis on its own, not for the distance between the points. The
// checks don't stop the test, so one failure reports every axis that is off.
void ExpectNear(Vec3 actual, Vec3 expected, float tolerance, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

// Poses chosen so every axis of the view matrix matters: translation, yaw, pitch and roll.
struct Pose {
    const char* name;
    Vec3 position;
    Vec3 euler;
};
// Angles are in degrees as pitch, yaw and roll: {35, -60, 0} looks 35 down and 60 to the left. The
// rolled pose matters because up and right on the screen then differ from up and right in the
// world.
const Pose Poses[] = {
    {"origin looking along +z", {0, 0, 0}, {0, 0, 0}},
    {"yawed right", {5, 1, -2}, {0, 90, 0}},
    {"pitched down and yawed left", {1, 8, 3}, {35, -60, 0}},
    {"rolled", {-4, 2, 7}, {10, 20, 90}},
    {"turned around", {0, 0, 0}, {0, 180, 0}},
};

TEST_F(CameraTest, DefaultsArePortraitSixtyDegreesAndTheUsualClipRange) {
    Camera& cam = MakeCamera("Cam");
    EXPECT_EQ(cam.FieldOfView(), 60.0f);
    EXPECT_EQ(cam.NearClipPlane(), 0.3f);
    EXPECT_EQ(cam.FarClipPlane(), 1000.0f);
    EXPECT_EQ(cam.PixelSize(), Vec2(540.0f, 960.0f));
    EXPECT_FLOAT_EQ(cam.Aspect(), 540.0f / 960.0f);
}

TEST_F(CameraTest, AheadIsTheCentreRightIsRightAndUpIsTheTopHalfWhateverThePose) {
    for (const Pose& pose : Poses) {
        SCOPED_TRACE(pose.name);
        Camera& cam = MakeCamera(pose.name, pose.position, pose.euler);
        const Transform& t = cam.GetTransform();
        const Vec3 ahead = t.Position() + t.Forward() * 10.0f;
        const Vec2 centre = cam.PixelSize() * 0.5f;

        const Vec3 atCentre = cam.WorldToScreenPoint(ahead);
        // The z of 10 is the distance ahead in world units, the same 10 used to place the point.
        ExpectNear(atCentre, Vec3(centre, 10.0f), 1e-3f, "straight ahead");

        const Vec3 right = cam.WorldToScreenPoint(ahead + t.Right() * 2.0f);
        // With the default view, half the width at distance 10 is 10 * tan(30°) * 0.5625, about
        // 3.25 units. Two units are therefore some 166 pixels, far beyond the margin of 10.
        EXPECT_GT(right.x, centre.x + 10.0f) << "right of the camera is on the right half";
        EXPECT_NEAR(right.y, centre.y, 1e-2f);

        const Vec3 up = cam.WorldToScreenPoint(ahead + t.Up() * 2.0f);
        EXPECT_LT(up.y, centre.y - 10.0f) << "above the camera is on the top half, smaller y";
        EXPECT_NEAR(up.x, centre.x, 1e-2f);

        EXPECT_NEAR(cam.WorldToScreenPoint(t.Position() - t.Forward() * 4.0f).z, -4.0f, 1e-4f)
            << "z is negative behind the camera";
    }
}

TEST_F(CameraTest, FieldOfViewIsVerticalAndTheWidthFollowsTheAspect) {
    Camera& cam = MakeCamera("Cam");
    cam.SetFieldOfView(50.0f);
    cam.SetPixelSize({800.0f, 400.0f});
    const float depth = 20.0f;
    // The field of view spans the full height, so half of 50 degrees applies: 20 * tan(25°) is
    // about 9.33 units up to the top edge. The 800 by 400 view is twice as wide as high, which
    // doubles this for the sides.
    const float halfHeight = depth * std::tan(25.0f * Pi / 180.0f);
    const float halfWidth = halfHeight * 2.0f;
    const struct {
        const char* name;
        Vec3 world;
        Vec2 pixel;
    } cases[] = {
        {"top edge", {0, halfHeight, depth}, {400, 0}},
        {"bottom edge", {0, -halfHeight, depth}, {400, 400}},
        {"left edge", {-halfWidth, 0, depth}, {0, 200}},
        {"right edge", {halfWidth, 0, depth}, {800, 200}},
        {"top-left corner", {-halfWidth, halfHeight, depth}, {0, 0}},
        {"bottom-right corner", {halfWidth, -halfHeight, depth}, {800, 400}},
    };
    for (const auto& c : cases) {
        ExpectNear(cam.WorldToScreenPoint(c.world), Vec3(c.pixel, depth), 1e-2f, c.name);
    }
}

TEST_F(CameraTest, ScreenPointsMatchWhatTheViewProjectionDrawsAndDepthRunsMinusOneToOne) {
    for (const Pose& pose : Poses) {
        SCOPED_TRACE(pose.name);
        Camera& cam = MakeCamera(pose.name, pose.position, pose.euler);
        cam.SetPixelSize({1280.0f, 720.0f});
        cam.SetNearClipPlane(0.5f);
        cam.SetFarClipPlane(200.0f);
        const Transform& t = cam.GetTransform();
        // Taken after the size and clip planes are set, since it depends on all of them.
        const Mat4 vp = cam.ViewProjection();
        // Offsets are in the camera's own space, with z between the clip planes at 0.5 and 200, so
        // the points keep their place in the view whatever the pose.
        for (const Vec3 offset : {Vec3(0, 0, 10), Vec3(3, -2, 15), Vec3(-7, 4, 30), Vec3(20, 10, 150)}) {
            const Vec3 world = t.TransformPoint(offset);
            const Vec4 clip = vp * Vec4(world, 1.0f);
            const Vec3 ndc = Vec3(clip) / clip.w;
            // Clip space has y pointing up and the screen has it pointing down, hence 1 - y. The
            // offset (3, -2, 15) gives a y of about -0.23 and so pixel 443, below the middle at
            // 360.
            const Vec2 fromMatrix{(ndc.x + 1.0f) * 0.5f * 1280.0f, (1.0f - ndc.y) * 0.5f * 720.0f};
            const Vec3 screen = cam.WorldToScreenPoint(world);
            EXPECT_NEAR(screen.x, fromMatrix.x, 0.05f);
            EXPECT_NEAR(screen.y, fromMatrix.y, 0.05f);
            EXPECT_NEAR(clip.w, screen.z, 1e-3f) << "clip w is the distance ahead";
        }
        // Depth after the divide by w, for a point straight ahead at this distance. It is -1 on
        // the near plane and 1 on the far plane, and grows in between but not evenly.
        const auto ndcDepth = [&](float distance) {
            const Vec4 clip = vp * Vec4(t.Position() + t.Forward() * distance, 1.0f);
            return clip.z / clip.w;
        };
        EXPECT_NEAR(ndcDepth(0.5f), -1.0f, 1e-4f) << "near plane";
        EXPECT_NEAR(ndcDepth(200.0f), 1.0f, 1e-4f) << "far plane";
        EXPECT_GT(ndcDepth(50.0f), ndcDepth(10.0f)) << "farther is deeper";
    }
}

TEST_F(CameraTest, VisibilityRejectsBoxesBehindBeyondFarOrBesideButKeepsAnyThatStraddleAnEdge) {
    Camera& cam = MakeCamera("Cam");
    cam.SetFarClipPlane(100.0f);
    const float depth = 10.0f;
    const float tanHalf = std::tan(30.0f * Pi / 180.0f);
    // At distance 10 the view reaches about 5.77 up and, at the portrait aspect of 0.5625, about
    // 3.25 to the right. The boxes are placed relative to these edges.
    const float rightEdge = depth * tanHalf * cam.Aspect();
    const float topEdge = depth * tanHalf;
    const struct {
        const char* name;
        Bounds box;
        bool visible;
    } cases[] = {
        {"ahead", {{0, 0, depth}, {1, 1, 1}}, true},
        {"behind", {{0, 0, -depth}, {1, 1, 1}}, false},
        {"beyond far", {{0, 0, 105}, {1, 1, 1}}, false},
        {"straddling far", {{0, 0, 100}, {1, 1, 1}}, true},
        {"between camera and near plane", {{0, 0, 0.1f}, {0.05f, 0.05f, 0.05f}}, false},
        {"around the camera", {{0, 0, 0}, {1, 1, 1}}, true},
        {"straddling the right edge", {{rightEdge + 0.5f, 0, depth}, {1, 1, 1}}, true},
        {"clear of the right edge", {{rightEdge + 2.0f, 0, depth}, {1, 1, 1}}, false},
        {"clear of the left edge", {{-rightEdge - 2.0f, 0, depth}, {1, 1, 1}}, false},
        {"straddling the top edge", {{0, topEdge + 0.5f, depth}, {1, 1, 1}}, true},
        {"clear of the bottom edge", {{0, -topEdge - 2.0f, depth}, {1, 1, 1}}, false},
        {"enclosing the whole frustum", {{0, 0, 50}, {500, 500, 500}}, true},
        {"flat, ahead", {{0, 0, depth}, {3, 0, 3}}, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(cam.IsVisible(c.box), c.visible) << c.name;
    }
}

TEST_F(CameraTest, CameraTurnedToFacePlusXSeesWhatIsThereAndNotWhatIsAlongZ) {
    // A yaw of 90 degrees turns forward from +z to +x. A test that forgot the camera's rotation
    // would get the first two boxes the wrong way round.
    Camera& cam = MakeCamera("Cam", Vec3(0.0f), {0, 90, 0});
    EXPECT_TRUE(cam.IsVisible({{10, 0, 0}, {1, 1, 1}}));
    EXPECT_FALSE(cam.IsVisible({{0, 0, 10}, {1, 1, 1}}));
    EXPECT_FALSE(cam.IsVisible({{-10, 0, 0}, {1, 1, 1}}));
    ExpectNear(cam.WorldToScreenPoint({10, 0, 0}), Vec3(270, 480, 10), 1e-3f, "+x is the centre");
    EXPECT_GT(cam.WorldToScreenPoint({10, 0, -2}).x, 270.0f) << "facing +x, -z is to the right";
}

TEST_F(CameraTest, CentreRayPointsAlongForwardFromTheNearPlane) {
    for (const Pose& pose : Poses) {
        SCOPED_TRACE(pose.name);
        Camera& cam = MakeCamera(pose.name, pose.position, pose.euler);
        const Transform& t = cam.GetTransform();
        const Ray ray = cam.ScreenPointToRay(cam.PixelSize() * 0.5f);
        ExpectNear(ray.direction, t.Forward(), 1e-5f, "direction");
        // 0.3 is the default near clip distance. The ray starts on the near plane, not at the
        // camera's position.
        ExpectNear(ray.origin, t.Position() + t.Forward() * 0.3f, 1e-5f, "origin");
    }
}

TEST_F(CameraTest, RaysAndScreenToWorldRoundTripThroughWorldToScreen) {
    // Two opposite corners, the centre and two uneven points, so that a flipped or swapped axis
    // shows up.
    const Vec2 pixels[] = {{0, 0}, {1280, 720}, {640, 360}, {100, 650}, {1200, 20}};
    for (const Pose& pose : Poses) {
        SCOPED_TRACE(pose.name);
        Camera& cam = MakeCamera(pose.name, pose.position, pose.euler);
        cam.SetPixelSize({1280.0f, 720.0f});
        for (const Vec2 pixel : pixels) {
            const Ray ray = cam.ScreenPointToRay(pixel);
            EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
            // Every point on the ray has to land on the pixel it was cast through, including
            // distance 0, its origin on the near plane. The screen z is not compared, because away
            // from the centre the distance along the ray is longer than the distance ahead.
            for (const float distance : {0.0f, 5.0f, 60.0f}) {
                const Vec3 screen = cam.WorldToScreenPoint(ray.GetPoint(distance));
                EXPECT_NEAR(screen.x, pixel.x, 0.05f) << distance;
                EXPECT_NEAR(screen.y, pixel.y, 0.05f) << distance;
            }
            const Vec3 world = cam.ScreenToWorldPoint({pixel, 25.0f});
            ExpectNear(cam.WorldToScreenPoint(world), Vec3(pixel, 25.0f), 0.05f, "screen to world and back");
            const Vec3 viewport = cam.WorldToViewportPoint(world);
            // The viewport keeps the screen's direction, with y running down: pixel (100, 650)
            // becomes about (0.08, 0.90). Its z stays the distance in world units and is not
            // scaled to 0..1.
            ExpectNear(viewport, Vec3(pixel / cam.PixelSize(), 25.0f), 1e-4f, "viewport is the screen in 0..1");
            ExpectNear(cam.ViewportToWorldPoint(viewport), world, 1e-3f, "viewport to world");
        }
    }
}

TEST_F(CameraTest, DegenerateSettingsStillGiveFiniteMatrices) {
    // Each row hits a spot where plain projection maths breaks down: no pixels make the aspect
    // 0/0, a zero angle divides by tan(0), and a straight angle takes the tangent of 90 degrees.
    // The tests ask for finite numbers, not for a particular picture.
    const struct {
        const char* name;
        float fov, nearPlane, farPlane;
        Vec2 pixels;
    } cases[] = {
        {"minimised window", 60, 0.3f, 1000, {0, 0}},    {"zero near", 60, 0, 1000, {540, 960}},
        {"far before near", 60, 10, 5, {540, 960}},      {"zero field of view", 0, 0.3f, 1000, {540, 960}},
        {"straight angle", 180, 0.3f, 1000, {540, 960}},
    };
    for (const auto& c : cases) {
        Camera& cam = MakeCamera(c.name, {1, 2, 3}, {10, 20, 0});
        cam.SetFieldOfView(c.fov);
        cam.SetNearClipPlane(c.nearPlane);
        cam.SetFarClipPlane(c.farPlane);
        cam.SetPixelSize(c.pixels);
        const Mat4 vp = cam.ViewProjection();
        // The matrix is indexed by column first, then row.
        for (int col = 0; col < 4; ++col) {
            for (int row = 0; row < 4; ++row) {
                EXPECT_TRUE(std::isfinite(vp[col][row])) << c.name;
            }
        }
        EXPECT_TRUE(std::isfinite(cam.WorldToScreenPoint({1, 2, 30}).x)) << c.name;
        // This point is at distance 0, so the perspective divide would otherwise be a division by
        // zero.
        EXPECT_TRUE(std::isfinite(cam.WorldToScreenPoint(cam.GetTransform().Position()).x))
            << c.name << ": a point at the camera itself";
    }
}

TEST_F(CameraTest, MainPrefersTheTaggedActiveCameraThenTheFirstActiveOne) {
    EXPECT_EQ(Camera::Main(scene), nullptr) << "no camera at all";

    Camera& first = MakeCamera("First");
    // The tagged camera stands between two others, so picking it cannot come from taking the first
    // or the last.
    Camera& tagged = MakeCamera("Tagged");
    tagged.GetGameObject().SetTag("MainCamera");
    MakeCamera("Third");
    EXPECT_EQ(Camera::Main(scene), &tagged) << "the tag wins over hierarchy order";

    tagged.GetGameObject().SetActive(false);
    EXPECT_EQ(Camera::Main(scene), &first) << "an inactive tagged camera is passed over";

    // With First and Tagged both inactive, Third is the one left to fall back on once the nested
    // camera is hidden.
    first.GetGameObject().SetActive(false);
    GameObject& parent = scene.CreateGameObject("Rig");
    GameObject& child = scene.CreateGameObject("Eye", &parent.GetTransform());
    auto& nested = child.AddComponent<Camera>();
    child.SetTag("MainCamera");
    EXPECT_EQ(Camera::Main(scene), &nested) << "found under a parent";
    // The child's own flag is not touched. Only its parent is switched off, and that is enough for
    // the camera to be passed over.
    parent.SetActive(false);
    EXPECT_EQ(Camera::Main(scene)->GetGameObject().Name(), "Third") << "inactive parent hides the child";

    // Activated again so that it would win by its tag. The answer below then depends on Destroy
    // alone, which takes effect for Main at once, with no step in between.
    tagged.GetGameObject().SetActive(true);
    scene.Destroy(tagged.GetGameObject());
    EXPECT_EQ(Camera::Main(scene)->GetGameObject().Name(), "Third")
        << "a camera on its way out is not handed out for the rest of the frame";
}

} // namespace
} // namespace holdout
