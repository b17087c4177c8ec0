/*
 * Checks that a watched object tells the signal bus whether the main camera can see it, and that a
 * box's world bounds follow its transform. The fixture builds the container, a tagged camera and a
 * listener that records the flag of each signal it hears. A test makes one watcher, steps the
 * engine in tenths of a second, moves the object behind the camera to turn it from seen to unseen,
 * and compares the recorded flags. The bounds test needs neither fixture nor signals.
 */
#include <vector>

#include <gtest/gtest.h>

#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "framework/di/MonoDI.h"
#include "framework/utils/BoundsProvider.h"
#include "game/allies/IsVisible.h"
#include "game/base/signals/CombatSignals.h"

namespace holdout {
namespace {

// Stands in for the warnings canvas.
class Listener : public Behaviour {
public:
    void OnIcon(ShowHelicopterIcon s) { icons.push_back(s.show); }
    void OnWarning(WarningAboutHouseDanger w) {
        warnings.push_back(w.show);
        EXPECT_EQ(w.healthProcent, 0.0f);
    }
    std::vector<bool> icons;
    std::vector<bool> warnings;
};

// A camera at the origin looking along +z; the watched object starts ten units in front of it.
class IsVisibleTest : public ::testing::Test {
protected:
    IsVisibleTest() {
        // The container has to exist first, because the bus fetched below comes from it.
        scene.CreateGameObject("System").AddComponent<MonoDI>();
        GameObject& cam = scene.CreateGameObject("Main Camera");
        cam.SetTag(std::string(Camera::MainCameraTag));
        cam.AddComponent<Camera>();
        SignalBus& bus = MonoDI::Instance(scene)->GetSignalBus();
        bus.Sub(listener, &Listener::OnIcon).Sub(listener, &Listener::OnWarning);
    }

    IsVisible& Watch(bool helipad) {
        GameObject& go = scene.CreateGameObject(helipad ? "Helipad" : "House");
        go.SetActive(false); // as content does: editor values are in place before it wakes
        go.GetTransform().SetPosition({0.0f, 0.0f, 10.0f});
        go.AddComponent<BoundsProvider>().SetSize({2.0f, 2.0f, 2.0f});
        auto& watcher = go.AddComponent<IsVisible>();
        watcher.SetIsHelipad(helipad);
        go.SetActive(true);
        return watcher;
    }

    // The added half rounds to the nearest step instead of cutting down: 0.9 gives 9.5, so 9
    // steps, and 2.1 gives 21.
    void Seconds(float s) {
        for (int i = 0; i < static_cast<int>(s * 10.0f + 0.5f); ++i) {
            engine.Step(0.1f);
        }
    }

    static void MoveBehindTheCamera(IsVisible& watcher) { watcher.GetTransform().SetPosition({0.0f, 0.0f, -10.0f}); }

    // Members are initialised in this order, and each one uses an earlier one: the scene needs the
    // engine, the listener needs the scene, and the two references point into the listener.
    Engine engine;
    Scene& scene = engine.LoadEmptyScene();
    Listener& listener = scene.CreateGameObject("Warnings").AddComponent<Listener>();
    std::vector<bool>& icons = listener.icons;
    std::vector<bool>& warnings = listener.warnings;
};

TEST_F(IsVisibleTest, TheHelipadIconFollowsVisibilityOnceASecond) {
    IsVisible& helipad = Watch(true);
    Seconds(0.9f);
    EXPECT_TRUE(icons.empty());
    // Nine steps stay short of the first check; these two reach 1.1 s and cross it. An object in
    // view gives false, since the icon is for a helipad the player can't see.
    Seconds(0.2f);
    EXPECT_EQ(icons, std::vector<bool>{false});
    MoveBehindTheCamera(helipad);
    Seconds(1.0f);
    EXPECT_EQ(icons, (std::vector<bool>{false, true}));
    EXPECT_TRUE(warnings.empty());
}

TEST_F(IsVisibleTest, TheHouseOnlyClearsItsWarningWhileInView) {
    IsVisible& house = Watch(false);
    // Crosses the checks at one and two seconds, so two clears arrive; the two seconds out of view
    // then add nothing.
    Seconds(2.1f);
    EXPECT_EQ(warnings, (std::vector<bool>{false, false}));
    MoveBehindTheCamera(house);
    Seconds(2.0f);
    EXPECT_EQ(warnings.size(), 2u);
    EXPECT_TRUE(icons.empty());
}

TEST_F(IsVisibleTest, CheckIfIsVisibleActsOnlyOffScreen) {
    IsVisible& house = Watch(false);
    int raised = 0;
    house.CheckIfIsVisible([&raised] { ++raised; });
    EXPECT_TRUE(house.ReturnIsVisible());
    EXPECT_EQ(raised, 0);
    MoveBehindTheCamera(house);
    house.CheckIfIsVisible([&raised] { ++raised; });
    EXPECT_EQ(raised, 1);

    // Without a box to watch the object counts as off screen.
    house.GetTransform().SetPosition({0.0f, 0.0f, 10.0f});
    // The object is back in view by now, so the missing box alone explains the false answer.
    scene.Destroy(*house.GetGameObject().GetComponent<BoundsProvider>());
    engine.Step(0.1f);
    EXPECT_FALSE(house.ReturnIsVisible());
}

TEST(BoundsProviderTest, WorldBoundsFollowTheTransform) {
    Engine engine;
    GameObject& go = engine.LoadEmptyScene().CreateGameObject("House");
    go.GetTransform().SetPosition({5.0f, 0.0f, 0.0f});
    go.GetTransform().SetEulerAngles({0.0f, 90.0f, 0.0f});
    go.GetTransform().SetLocalScale({2.0f, 1.0f, 1.0f});
    auto& box = go.AddComponent<BoundsProvider>();
    box.SetCenter({0.0f, 1.0f, 0.0f});
    box.SetSize({4.0f, 2.0f, 1.0f});
    // The centre offset lies along the turning axis, so it just adds to the position: (5, 1, 0).
    // Extents are half sizes, so the length of 8 shows up as 4 along z.
    const Bounds world = box.WorldBounds();
    // Scaled to 8 x 2 x 1 locally, then turned a quarter round the vertical: long along z.
    EXPECT_NEAR(world.center.x, 5.0f, 1e-4f);
    EXPECT_NEAR(world.center.y, 1.0f, 1e-4f);
    EXPECT_NEAR(world.extents.x, 0.5f, 1e-4f);
    EXPECT_NEAR(world.extents.y, 1.0f, 1e-4f);
    EXPECT_NEAR(world.extents.z, 4.0f, 1e-4f);
}

} // namespace
} // namespace holdout
