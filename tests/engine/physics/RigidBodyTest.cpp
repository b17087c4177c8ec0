#include <gtest/gtest.h>

#include "tests/engine/physics/PhysicsTestSupport.h"

namespace holdout {
namespace {

using testing::PhysicsFixture;

TEST(RigidBodyTest, AKinematicBodyIgnoresForcesAndFallsAgainWhenLetGo) {
    PhysicsFixture f;
    GameObject& crate = f.Object("Crate", Vec3(0.0f, 10.0f, 0.0f));
    f.Sphere(crate, 0.5f);
    auto& body = f.Body(crate);
    f.Step(25);
    const float fallen = crate.GetTransform().Position().y;
    EXPECT_LT(fallen, 9.0f);
    EXPECT_LT(body.Velocity().y, -4.0f);

    body.SetKinematic(true);
    EXPECT_EQ(body.Velocity(), Vec3(0.0f));
    for (ForceMode mode : {ForceMode::Force, ForceMode::Acceleration, ForceMode::Impulse, ForceMode::VelocityChange}) {
        body.AddForce(Vec3(100.0f, 100.0f, 0.0f), mode);
    }
    body.SetVelocity(Vec3(5.0f, 0.0f, 0.0f));
    f.Step(25);
    EXPECT_EQ(crate.GetTransform().Position(), Vec3(0.0f, fallen, 0.0f)) << "neither gravity nor forces";
    crate.GetTransform().SetPosition(Vec3(3.0f, 8.0f, 0.0f));
    f.Step();
    EXPECT_EQ(crate.GetTransform().Position(), Vec3(3.0f, 8.0f, 0.0f)) << "code places a kinematic body";

    body.SetKinematic(false);
    EXPECT_EQ(body.Velocity(), Vec3(0.0f)) << "let go from rest";
    f.Step(10);
    EXPECT_LT(crate.GetTransform().Position().y, 8.0f);
    EXPECT_LT(body.Velocity().y, 0.0f);
    EXPECT_FLOAT_EQ(crate.GetTransform().Position().x, 3.0f);
}

TEST(RigidBodyTest, ForceModesChangeVelocityAsDocumented) {
    struct Case {
        ForceMode mode;
        float mass;
        float expected; // x velocity after one push of 10 and one step
    };
    for (const Case& c : {Case{ForceMode::Force, 2.0f, 10.0f / 2.0f * PhysicsFixture::Tick},
                          Case{ForceMode::Acceleration, 2.0f, 10.0f * PhysicsFixture::Tick},
                          Case{ForceMode::Impulse, 2.0f, 5.0f}, Case{ForceMode::VelocityChange, 2.0f, 10.0f}}) {
        PhysicsFixture f;
        GameObject& ball = f.Object("Ball");
        f.Sphere(ball, 0.5f);
        auto& body = f.Body(ball, false, false);
        body.SetMass(c.mass);
        body.AddForce(Vec3(10.0f, 0.0f, 0.0f), c.mode);
        f.Step();
        EXPECT_NEAR(body.Velocity().x, c.expected, 1e-4f) << static_cast<int>(c.mode);
        f.Step();
        EXPECT_NEAR(body.Velocity().x, c.expected, 1e-4f) << "a force lasts one step only";
    }
}

TEST(RigidBodyTest, CodeMovingADynamicBodyTeleportsItAndKeepsItsVelocity) {
    PhysicsFixture f;
    GameObject& ball = f.Object("Ball");
    f.Sphere(ball, 0.5f);
    auto& body = f.Body(ball, false, false);
    body.SetVelocity(Vec3(1.0f, 0.0f, 0.0f));
    f.Step(10);
    EXPECT_NEAR(ball.GetTransform().Position().x, 0.2f, 1e-4f);
    ball.GetTransform().SetPosition(Vec3(-5.0f, 2.0f, 0.0f));
    f.Step();
    EXPECT_NEAR(ball.GetTransform().Position().x, -5.0f + 0.02f, 1e-4f);
    EXPECT_FLOAT_EQ(ball.GetTransform().Position().y, 2.0f);
    EXPECT_NEAR(body.Velocity().x, 1.0f, 1e-5f);
}

TEST(RigidBodyTest, FrozenAxesNeitherMoveNorTurn) {
    PhysicsFixture f;
    f.Ground();
    GameObject& ball = f.Object("Ball", Vec3(0.0f, 2.0f, 0.0f));
    f.Sphere(ball, 0.5f);
    auto& body = f.Body(ball);
    body.SetConstraints(RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation);
    body.SetVelocity(Vec3(1.0f, 5.0f, 0.0f));
    body.AddTorque(Vec3(0.0f, 0.0f, 50.0f), ForceMode::Impulse);
    f.Step(20);
    EXPECT_FLOAT_EQ(ball.GetTransform().Position().y, 2.0f) << "gravity and the set velocity both held";
    EXPECT_NEAR(ball.GetTransform().Position().x, 0.4f, 1e-4f);
    EXPECT_EQ(body.AngularVelocity(), Vec3(0.0f));
    EXPECT_EQ(ball.GetTransform().Rotation(), Quat(1.0f, 0.0f, 0.0f, 0.0f));

    body.SetConstraints(RigidbodyConstraints::None); // a zombie's drops clear them
    f.Step(60);
    EXPECT_NEAR(ball.GetTransform().Position().y, 0.5f, 0.03f);
}

TEST(RigidBodyTest, DragSlowsByTheDocumentedFactorEachStep) {
    PhysicsFixture f;
    GameObject& ball = f.Object("Ball");
    f.Sphere(ball, 0.5f);
    auto& body = f.Body(ball, false, false);
    body.SetDrag(5.0f);
    body.SetVelocity(Vec3(0.0f, 0.0f, 10.0f));
    f.Step(3);
    EXPECT_NEAR(body.Velocity().z, 10.0f / std::pow(1.0f + 5.0f * PhysicsFixture::Tick, 3.0f), 1e-4f);
}

TEST(RigidBodyTest, ABodyOutsideTheWorldKeepsWhatItIsGivenAndLeavesAtRest) {
    PhysicsFixture f;
    GameObject& ball = f.Object("Ball");
    ball.SetActive(false);
    f.Sphere(ball, 0.5f);
    auto& body = f.Body(ball, false, false);
    body.SetVelocity(Vec3(2.0f, 0.0f, 0.0f));
    body.AddForce(Vec3(100.0f, 0.0f, 0.0f), ForceMode::VelocityChange); // ignored: not in the world
    EXPECT_EQ(body.Velocity(), Vec3(2.0f, 0.0f, 0.0f));
    ball.SetActive(true);
    EXPECT_TRUE(body.IsInPhysicsWorld());
    f.Step(5);
    EXPECT_NEAR(ball.GetTransform().Position().x, 0.2f, 1e-4f);
    ball.SetActive(false);
    ball.SetActive(true);
    EXPECT_EQ(body.Velocity(), Vec3(0.0f)) << "a pooled object comes back at rest";
}

TEST(RigidBodyTest, CollidersJoinAndLeaveABodyAsItComesAndGoes) {
    PhysicsFixture f;
    GameObject& crate = f.Object("Crate", Vec3(0.0f, 5.0f, 0.0f));
    auto& box = crate.AddComponent<BoxCollider>();
    EXPECT_EQ(box.AttachedRigidBody(), nullptr);
    auto& body = f.Body(crate);
    EXPECT_EQ(box.AttachedRigidBody(), &body);
    f.Step(10);
    const float y = crate.GetTransform().Position().y;
    EXPECT_LT(y, 5.0f);
    body.SetEnabled(false);
    EXPECT_EQ(box.AttachedRigidBody(), nullptr) << "the collider stays, static";
    EXPECT_TRUE(box.IsInPhysicsWorld());
    f.Step(10);
    EXPECT_EQ(crate.GetTransform().Position().y, y);
    EXPECT_EQ(f.world.OverlapVerticalCylinder(Vec3(0.0f, y, 0.0f), 0.1f).size(), 1u);
}

TEST(RigidBodyTest, GravityComesFromTheSettingsAndCanChange) {
    PhysicsSettings settings;
    settings.gravity = Vec3(0.0f, 0.0f, 2.0f);
    PhysicsFixture f(settings);
    GameObject& ball = f.Object("Ball");
    f.Sphere(ball, 0.5f);
    auto& body = f.Body(ball);
    f.Step(10);
    EXPECT_NEAR(body.Velocity().z, 2.0f * 10 * PhysicsFixture::Tick, 1e-4f);
    f.world.SetGravity(Vec3(0.0f));
    f.Step(10);
    EXPECT_NEAR(body.Velocity().z, 0.4f, 1e-4f);
    body.SetUseGravity(false);
    f.world.SetGravity(Vec3(0.0f, -10.0f, 0.0f));
    f.Step(10);
    EXPECT_EQ(body.Velocity().y, 0.0f);
}

} // namespace
} // namespace holdout
