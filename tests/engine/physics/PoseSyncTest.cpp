#include <gtest/gtest.h>

#include "tests/engine/physics/PhysicsTestSupport.h"

namespace holdout {
namespace {

using testing::PhysicsFixture;

// A step that moves a body by less than rounding leaves its transform alone, but the small moves still
// add up: a slow crawl shows in the transform, never more than a hair behind the body.
TEST(PoseSyncTest, MovesTooSmallToWriteStillAddUpInTheTransform) {
    PhysicsFixture f;
    GameObject& crawler = f.Object("Crawler");
    f.Sphere(crawler, 0.5f);
    auto& body = f.Body(crawler, false, false);
    constexpr float Speed = 2.5e-4f; // five micrometres a tick
    constexpr int Ticks = 400;
    for (int i = 0; i < Ticks; ++i) {
        body.SetVelocity(Vec3(Speed, 0.0f, 0.0f)); // keeps it awake, as a walker's moves do
        f.Step();
    }
    const float travelled = Speed * PhysicsFixture::Tick * static_cast<float>(Ticks);
    EXPECT_NEAR(crawler.GetTransform().Position().x, travelled, 2e-5f);
    // The queries see it where its transform says.
    f.world.SyncTransforms();
    const auto hits = f.world.OverlapVerticalCylinder(Vec3(travelled + 0.5f + 1e-4f, -1.0f, 0.0f), 1e-3f);
    EXPECT_EQ(hits.size(), 1u);
}

// Code moving a body every tick (as the navigation moves walkers) and the step's own moves both land.
TEST(PoseSyncTest, ABodyMovedByCodeEveryTickFollowsTheCodeAndStillFalls) {
    PhysicsFixture f;
    f.Ground();
    GameObject& walker = f.Object("Walker", Vec3(0.0f, 3.0f, 0.0f));
    auto& capsule = walker.AddComponent<CapsuleCollider>();
    capsule.SetCenter(Vec3(0.0f, 0.9f, 0.0f));
    capsule.SetRadius(0.4f);
    capsule.SetHeight(1.8f);
    f.Body(walker).SetFreezeRotation(true);
    for (int i = 1; i <= 150; ++i) {
        Vec3 at = walker.GetTransform().Position();
        at.x = 0.03f * static_cast<float>(i);
        walker.GetTransform().SetPosition(at);
        f.Step();
        EXPECT_NEAR(walker.GetTransform().Position().x, 0.03f * static_cast<float>(i), 1e-4f) << "tick " << i;
    }
    EXPECT_NEAR(walker.GetTransform().Position().y, 0.0f, 0.05f) << "it fell onto the ground";
}

} // namespace
} // namespace holdout
