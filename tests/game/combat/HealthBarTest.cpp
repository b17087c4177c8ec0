/*
 * Checks a health bar on its own in an empty scene: how it turns health into a fill between empty
 * and full, how it appears to the renderer, and how it turns to the camera. The fixture builds an
 * owner with the bar as its child and a fill image below that, and hands the image to the bar.
 * Tests then feed health values or step the engine, and compare the bar's numbers with the image's
 * scale or the bar's rotation.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/visual/IWorldBar.h"
#include "engine/visual/WorldBar.h"
#include "game/combat/HealthBar.h"

namespace holdout {
namespace {

class HealthBarTest : public ::testing::Test {
protected:
    // The scene pointer is taken from the engine in the initializer list, which works because
    // engine is declared before scene and is therefore built first.
    HealthBarTest() : scene(&engine.LoadEmptyScene()) {
        owner = &scene->CreateGameObject("Zombie");
        GameObject& barObject = scene->CreateGameObject("HealthBar", &owner->GetTransform());
        bar = &barObject.AddComponent<HealthBar>();
        GameObject& image = scene->CreateGameObject("Fill", &barObject.GetTransform());
        fillImage = &image.GetTransform();
        // Without this link the bar would have no image to scale, and the checks on the fill
        // image's x scale would have nothing to see.
        bar->SetImageTransform(Ref<Transform>(fillImage));
    }

    Engine engine;
    Scene* scene;
    GameObject* owner = nullptr;
    HealthBar* bar = nullptr;
    Transform* fillImage = nullptr;
};

// One row of the table: the full value to start with, the healths that follow, and the full value
// and fill expected after the last of them.
struct HealthCase {
    std::string name;
    float full;
    std::vector<float> healths; // given in turn to UpdateHealthBar
    float expectedFull;
    float expectedFill;
};

TEST_F(HealthBarTest, TheFullValueGrowsWithHealAboveItAndNegativeHealthShowsEmpty) {
    const std::vector<HealthCase> cases{
        {"hit to half", 100.0f, {50.0f}, 100.0f, 0.5f},
        {"healed above full grows the full value", 100.0f, {150.0f}, 150.0f, 1.0f},
        {"the grown full value stays after a hit", 100.0f, {150.0f, 75.0f}, 150.0f, 0.5f},
        {"exactly zero is empty", 100.0f, {0.0f}, 100.0f, 0.0f},
        {"below zero is empty, not inverted", 100.0f, {-30.0f}, 100.0f, 0.0f},
        {"a bar without a full value takes the first health", 0.0f, {40.0f, 10.0f}, 40.0f, 0.25f},
        {"nothing on a bar without a full value is empty", 0.0f, {-5.0f}, 0.0f, 0.0f},
    };
    for (const HealthCase& c : cases) {
        SCOPED_TRACE(c.name);
        // All the cases share one bar, so its full value is set anew before each. Traced for 100
        // with healths 150 and 75: the first raises the full value to 150, the second gives 75 /
        // 150 = 0.5. With no full value, 40 becomes the full value and 10 then gives 0.25.
        bar->SetMaxValue(1.0f);
        bar->SaveFullHealth(c.full);
        for (float health : c.healths) {
            bar->UpdateHealthBar(health);
        }
        EXPECT_FLOAT_EQ(bar->MaxValue(), c.expectedFull);
        EXPECT_FLOAT_EQ(bar->Fill(), c.expectedFill);
        EXPECT_FLOAT_EQ(bar->BarFill(), c.expectedFill);
        // The image is scaled along x by the fill, so a negative scale would draw the bar
        // mirrored.
        EXPECT_FLOAT_EQ(fillImage->LocalScale().x, c.expectedFill);
        EXPECT_GE(fillImage->LocalScale().x, 0.0f);
    }
}

TEST_F(HealthBarTest, SavingTheFullValueKeepsWhatTheBarShowsUntilTheNextUpdate) {
    bar->SaveFullHealth(300.0f);
    EXPECT_FLOAT_EQ(bar->Fill(), 1.0f) << "a fresh bar given its owner's full health reads full";
    bar->UpdateHealthBar(150.0f);
    // The shown fill was 150 / 300 = 0.5 and stays there although the full value doubles. The next
    // update with the same health works it out again as 150 / 600 = 0.25.
    bar->SaveFullHealth(600.0f);
    EXPECT_FLOAT_EQ(bar->Fill(), 0.5f);
    bar->UpdateHealthBar(150.0f);
    EXPECT_FLOAT_EQ(bar->Fill(), 0.25f);
}

TEST_F(HealthBarTest, TheRendererFindsTheBarAsAWorldBarWithItsOffsetAndShownState) {
    bar->SetMaxValue(80.0f);
    bar->UpdateValue(20.0f);
    const std::vector<IWorldBar*> bars = scene->FindObjectsOfType<IWorldBar>();
    ASSERT_EQ(bars.size(), 1u);
    // Compared as interface pointers, because the address of the interface part may differ from
    // that of the bar itself.
    EXPECT_EQ(bars[0], static_cast<IWorldBar*>(bar));
    EXPECT_FALSE(bars[0]->BarShown()) << "hidden until its owner shows it";
    bar->Show();
    EXPECT_TRUE(bars[0]->BarShown());
    EXPECT_FLOAT_EQ(bars[0]->BarFill(), 0.25f);
    EXPECT_FLOAT_EQ(bars[0]->BarHeight(), bar->VerticalOffset());
    // A WorldBar beside it only styles it: the health bar still answers for the fill.
    bar->GetGameObject().AddComponent<WorldBar>().SetFill(1.0f);
    EXPECT_FLOAT_EQ(bar->BarFill(), 0.25f);
}

TEST_F(HealthBarTest, TheBarTurnsToTheMainCameraEveryPhysicsTickUnlessToldNotTo) {
    GameObject& cameraObject = scene->CreateGameObject("Main Camera");
    cameraObject.SetTag(std::string(Camera::MainCameraTag));
    cameraObject.AddComponent<Camera>();
    cameraObject.GetTransform().SetPosition(Vec3(0.0f, 10.0f, -10.0f));
    owner->GetTransform().SetPosition(Vec3(5.0f, 0.0f, 5.0f));
    engine.Step(0.02f);
    // Taken after the step and from the bar's own position, since the bar moves along with its
    // owner. Both vectors have length 1, so the length of their difference shows how far the
    // directions are apart.
    const Vec3 toCamera = glm::normalize(cameraObject.GetTransform().Position() - bar->GetTransform().Position());
    EXPECT_NEAR(glm::length(bar->GetTransform().Forward() - toCamera), 0.0f, 1e-4f);

    bar->SetLookAt(false);
    owner->GetTransform().SetPosition(Vec3(-5.0f, 0.0f, 0.0f));
    // Read after the owner has moved and before the step, so any turn found afterwards could only
    // come from the step itself.
    const Quat before = bar->GetTransform().Rotation();
    engine.Step(0.02f);
    EXPECT_NEAR(glm::length(bar->GetTransform().Forward() - before * math::Forward), 0.0f, 1e-4f);
}

} // namespace
} // namespace holdout
