/*
 * Checks that a constraint on one object turns another toward a target, by moving the target,
 * stepping the engine and reading the gun's forward direction.
 */
#include <gtest/gtest.h>

#include "engine/animation/AimConstraint.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

namespace holdout {
namespace {

// The members are built in the order written, and each reference needs the ones above it, so they
// must not be reordered.
struct AimScene {
    Engine engine;
    Scene& scene = engine.LoadEmptyScene();
    GameObject& holder = scene.CreateGameObject("Holder");
    GameObject& gun = scene.CreateGameObject("Gun", &holder.GetTransform());
    GameObject& point = scene.CreateGameObject("AimPoint");
    AimConstraint& aim = holder.AddComponent<AimConstraint>();

    AimScene() {
        gun.GetTransform().SetLocalPosition(Vec3(0.5f, 1.0f, 0.0f));
        aim.SetAimedTransform(&gun.GetTransform());
        aim.SetTarget(&point.GetTransform());
    }
    Vec3 GunForward() const { return gun.GetTransform().Forward(); }
};

TEST(AimConstraint, TurnsTheAimedTransformTowardTheTargetEachFrame) {
    AimScene s;
    s.point.GetTransform().SetPosition(Vec3(4.5f, 1.0f, 0.0f));
    s.engine.Step(1.0f / 60.0f);
    // A dot product above 0.9999 allows an error of less than one degree.
    EXPECT_GT(glm::dot(s.GunForward(), Vec3(1.0f, 0.0f, 0.0f)), 0.9999f);

    // Seen from the gun at (0.5, 1, 0) this lies along (0, 3, 3), so the turn needs pitch as well
    // as yaw.
    s.point.GetTransform().SetPosition(Vec3(0.5f, 4.0f, 3.0f));
    s.engine.Step(1.0f / 60.0f);
    EXPECT_GT(glm::dot(s.GunForward(), glm::normalize(Vec3(0.0f, 3.0f, 3.0f))), 0.9999f);
    EXPECT_NEAR(glm::distance(s.gun.GetTransform().Position(), Vec3(0.5f, 1.0f, 0.0f)), 0.0f, 1e-5f)
        << "only turned, never moved";
}

TEST(AimConstraint, LeavesThePoseAloneWhenOffOrWithoutADirection) {
    AimScene s;
    s.point.GetTransform().SetPosition(Vec3(4.5f, 1.0f, 0.0f));
    s.aim.SetEnabled(false);
    s.engine.Step(1.0f / 60.0f);
    // +Z is the gun's unturned direction, so this shows it was left alone.
    EXPECT_GT(glm::dot(s.GunForward(), Vec3(0.0f, 0.0f, 1.0f)), 0.9999f) << "switched off";

    s.aim.SetEnabled(true);
    // The offset to the target is zero here and cannot be normalised into a direction.
    s.point.GetTransform().SetPosition(s.gun.GetTransform().Position());
    s.engine.Step(1.0f / 60.0f);
    EXPECT_GT(glm::dot(s.GunForward(), Vec3(0.0f, 0.0f, 1.0f)), 0.9999f) << "target on the aimed point";

    s.scene.Destroy(s.point);
    s.engine.Step(1.0f / 60.0f);
    EXPECT_EQ(s.aim.Target(), nullptr);
    // The second step runs with the target already null.
    s.engine.Step(1.0f / 60.0f);
    EXPECT_GT(glm::dot(s.GunForward(), Vec3(0.0f, 0.0f, 1.0f)), 0.9999f) << "target gone";
}

} // namespace
} // namespace holdout
