/*
 * Exercises rigid bodies through whole engine steps: forces, drag, constraints, gravity, resting
 * contact and sleep. Most tests build a fixture, set up a body, step a known number of ticks of
 * 0.02 s and compare the transform or velocity with a value worked out by hand. Several then
 * change something from code, such as the transform, the kinematic flag or the active state,
 * because the simulation and the scene must agree in both directions.
 */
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
    // Half a second of free fall gives about 4.9 of downward speed and a drop of about 1.3, which
    // the loose bounds below allow for.
    f.Step(25);
    const float fallen = crate.GetTransform().Position().y;
    EXPECT_LT(fallen, 9.0f);
    EXPECT_LT(body.Velocity().y, -4.0f);

    body.SetKinematic(true);
    // Going kinematic drops the fall speed at once, before another step runs.
    EXPECT_EQ(body.Velocity(), Vec3(0.0f));
    for (ForceMode mode : {ForceMode::Force, ForceMode::Acceleration, ForceMode::Impulse, ForceMode::VelocityChange}) {
        body.AddForce(Vec3(100.0f, 100.0f, 0.0f), mode);
    }
    // A set velocity is ignored as well, and neither it nor the forces may be stored up: the body
    // must later start from rest.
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
    // Mass 2 separates the modes for the same push of 10: Force gives 10 / 2 * 0.02 = 0.1,
    // Acceleration 10 * 0.02 = 0.2, Impulse 10 / 2 = 5, and VelocityChange the full 10.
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
        // Nothing is pushed again, so a force left over from the first step would show as a second
        // gain in speed.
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
    // One tick at speed 1 adds 0.02 to the new place. The jump itself must not be read as motion,
    // so the velocity stays 1.
    EXPECT_NEAR(ball.GetTransform().Position().x, -5.0f + 0.02f, 1e-4f);
    EXPECT_FLOAT_EQ(ball.GetTransform().Position().y, 2.0f);
    EXPECT_NEAR(body.Velocity().x, 1.0f, 1e-5f);
}

TEST(RigidBodyTest, ABodyKeepsItsObjectWhereverItsColliderSits) {
    // A lone collider off the object's origin (a crate whose pivot is at its foot) lands foot first,
    // and code placing the object places it by its pivot.
    PhysicsFixture f;
    f.Ground();
    GameObject& crate = f.Object("Crate", Vec3(0.0f, 3.0f, 0.0f));
    // Raising the unit box by 0.5 puts its underside at the pivot, so the crate rests with its
    // position at 0 rather than 0.5.
    crate.AddComponent<BoxCollider>().SetCenter(Vec3(0.0f, 0.5f, 0.0f));
    f.Body(crate);
    f.Step(100);
    EXPECT_NEAR(crate.GetTransform().Position().y, 0.0f, 0.02f);
    crate.GetTransform().SetPosition(Vec3(4.0f, 0.0f, 0.0f));
    f.Step();
    EXPECT_NEAR(crate.GetTransform().Position().x, 4.0f, 0.01f) << "teleported, keeping what little motion it had";
    EXPECT_NEAR(crate.GetTransform().Position().y, 0.0f, 0.02f);
    // The box spans heights 0 to 1, so 0.9 lies inside it. Centred on the pivot, it would end at
    // 0.5 and be missed.
    const auto hits = f.world.OverlapVerticalCylinder(Vec3(4.0f, 0.9f, 0.0f), 0.05f);
    ASSERT_EQ(hits.size(), 1u) << "found where its box is, not where its pivot is";
}

TEST(RigidBodyTest, CapsulesComeToRestOnBoxesStandingLyingOrTilted) {
    struct Case {
        const char* what;
        CapsuleDirection direction;
        Vec3 euler;
        float restingHeight; // of the capsule's centre
    };
    // Upright, the centre rests at half the height, 2 / 2 = 1. Lying down it rests at the radius,
    // 0.4, which is also where the tilted one must end after toppling.
    for (const Case& c : {Case{"standing", CapsuleDirection::Y, Vec3(0.0f), 1.0f},
                          Case{"lying along x", CapsuleDirection::X, Vec3(0.0f), 0.4f},
                          Case{"lying along z, turned", CapsuleDirection::Z, Vec3(0.0f, 30.0f, 0.0f), 0.4f},
                          Case{"tilted: falls over and lies", CapsuleDirection::Y, Vec3(0.0f, 0.0f, 60.0f), 0.4f}}) {
        PhysicsFixture f;
        f.Ground();
        GameObject& unit = f.Object("Unit", Vec3(0.0f, 3.0f, 0.0f));
        unit.GetTransform().SetEulerAngles(c.euler);
        auto& capsule = unit.AddComponent<CapsuleCollider>();
        capsule.SetRadius(0.4f);
        capsule.SetHeight(2.0f);
        capsule.SetDirection(c.direction);
        // Damps the spin, so a capsule that lies down stops rolling before its speed is checked.
        f.Body(unit).SetAngularDrag(2.0f);
        f.Step(300);
        EXPECT_NEAR(unit.GetTransform().Position().y, c.restingHeight, 0.03f) << c.what;
        EXPECT_LT(glm::length(unit.GetComponent<RigidBody>()->Velocity()), 0.05f) << c.what;
    }
}

TEST(RigidBodyTest, ACapsuleIsStoppedByATurnedWall) {
    PhysicsFixture f;
    GameObject& wall = f.Object("Wall", Vec3(3.0f, 1.0f, 0.0f));
    wall.GetTransform().SetEulerAngles(Vec3(0.0f, 45.0f, 0.0f));
    wall.AddComponent<BoxCollider>().SetSize(Vec3(6.0f, 2.0f, 0.5f));
    GameObject& unit = f.Object("Unit", Vec3(0.0f, 1.0f, 0.0f));
    auto& capsule = unit.AddComponent<CapsuleCollider>();
    capsule.SetRadius(0.4f);
    auto& body = f.Body(unit, false, false);
    body.SetFreezeRotation(true);
    body.SetVelocity(Vec3(4.0f, 0.0f, 0.0f));
    // Two seconds at speed 4 would carry the unit 8 along x, well past the wall at 3, if nothing
    // stopped it.
    f.Step(100);
    // Never through: the capsule ends on the side it came from, no nearer the wall's middle plane than
    // half the wall's thickness plus its radius (it may slide along the face).
    const Quat inverse = glm::conjugate(wall.GetTransform().Rotation());
    // In the wall's own frame z runs through its thickness, so the sign tells the side and the
    // size tells the distance from the middle plane. The start is 3 away at 45 degrees, about
    // 2.12.
    const float before = (inverse * (Vec3(0.0f, 1.0f, 0.0f) - wall.GetTransform().Position())).z;
    const float after = (inverse * (unit.GetTransform().Position() - wall.GetTransform().Position())).z;
    // A positive product means both positions lie on the same side.
    EXPECT_GT(before * after, 0.0f);
    // Half the thickness plus the radius is 0.65, and 0.03 is allowed for contact overlap.
    EXPECT_GT(std::abs(after), 0.25f + 0.4f - 0.03f);
    EXPECT_LT(std::abs(after), std::abs(before)) << "it did reach the wall";
}

TEST(RigidBodyTest, FrozenAxesNeitherMoveNorTurn) {
    PhysicsFixture f;
    f.Ground();
    GameObject& ball = f.Object("Ball", Vec3(0.0f, 2.0f, 0.0f));
    f.Sphere(ball, 0.5f);
    auto& body = f.Body(ball);
    // X stays free on purpose: 20 ticks at speed 1 must still move the ball 0.4 while height and
    // rotation hold.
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
    // With the lock gone gravity takes over, and the ball settles with its centre one radius above
    // the ground.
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
    // Each step divides the speed by 1 + drag * tick = 1.1, so three steps leave 10 / 1.331, about
    // 7.51.
    EXPECT_NEAR(body.Velocity().z, 10.0f / std::pow(1.0f + 5.0f * PhysicsFixture::Tick, 3.0f), 1e-4f);
}

TEST(RigidBodyTest, ABodyOutsideTheWorldKeepsWhatItIsGivenAndLeavesAtRest) {
    PhysicsFixture f;
    GameObject& ball = f.Object("Ball");
    // Deactivated before the components are added, so the body is first set up outside the world.
    ball.SetActive(false);
    f.Sphere(ball, 0.5f);
    auto& body = f.Body(ball, false, false);
    body.SetVelocity(Vec3(2.0f, 0.0f, 0.0f));
    body.AddForce(Vec3(100.0f, 0.0f, 0.0f), ForceMode::VelocityChange); // ignored: not in the world
    EXPECT_EQ(body.Velocity(), Vec3(2.0f, 0.0f, 0.0f));
    ball.SetActive(true);
    EXPECT_TRUE(body.IsInPhysicsWorld());
    f.Step(5);
    // The velocity given while inactive takes effect on joining: 2 * 5 * 0.02 = 0.2.
    EXPECT_NEAR(ball.GetTransform().Position().x, 0.2f, 1e-4f);
    ball.SetActive(false);
    ball.SetActive(true);
    EXPECT_EQ(body.Velocity(), Vec3(0.0f)) << "a pooled object comes back at rest";
}

TEST(RigidBodyTest, CollidersJoinAndLeaveABodyAsItComesAndGoes) {
    PhysicsFixture f;
    GameObject& crate = f.Object("Crate", Vec3(0.0f, 5.0f, 0.0f));
    auto& box = crate.AddComponent<BoxCollider>();
    // The collider is added before the body, so it has to be attached when the body arrives, not
    // just when the collider itself is created.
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
    // The static collider must stand where the body left it, not at the height of 5 where it was
    // created.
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
    // Ten ticks under a pull of 2 give 2 * 10 * 0.02 = 0.4. With gravity set to zero the body then
    // keeps that speed.
    EXPECT_NEAR(body.Velocity().z, 2.0f * 10 * PhysicsFixture::Tick, 1e-4f);
    f.world.SetGravity(Vec3(0.0f));
    f.Step(10);
    EXPECT_NEAR(body.Velocity().z, 0.4f, 1e-4f);
    // Switched off before the new downward gravity is set, so y must stay exactly 0.
    body.SetUseGravity(false);
    f.world.SetGravity(Vec3(0.0f, -10.0f, 0.0f));
    f.Step(10);
    EXPECT_EQ(body.Velocity().y, 0.0f);
}

TEST(RigidBodyTest, ABodyAtRestSleepsButWakesWhenItsSupportGoesOrSomethingReachesIt) {
    PhysicsFixture f;
    GameObject& ground = f.Ground();
    GameObject& crate = f.Object("Crate", Vec3(0.0f, 0.5f, 0.0f));
    crate.AddComponent<BoxCollider>();
    f.Body(crate);
    f.Log(crate);
    f.Step(250); // five seconds: long asleep
    ASSERT_NEAR(crate.GetTransform().Position().y, 0.5f, 0.02f);

    // A trigger that code moves onto the sleeping crate still meets it.
    GameObject& zone = f.Object("Zone", Vec3(10.0f, 0.5f, 0.0f));
    f.Sphere(zone, 1.0f, true);
    // Created well away and then moved by code, so the overlap comes from a transform change and
    // not from the zone's creation.
    zone.GetTransform().SetPosition(Vec3(0.0f, 0.5f, 0.0f));
    f.Step();
    EXPECT_EQ(f.log.back(), "Crate enter Zone");

    // Disabling the support changes nothing on the crate itself, yet the crate has to wake and
    // fall.
    ground.GetComponent<BoxCollider>()->SetEnabled(false);
    f.Step(30);
    EXPECT_LT(crate.GetTransform().Position().y, -0.5f) << "the ground went from under it";

    ground.GetComponent<BoxCollider>()->SetEnabled(true);
    // Put back at x = 5, beyond the zone of radius 1 at the origin, and left to fall asleep again
    // for the next case.
    crate.GetTransform().SetPosition(Vec3(5.0f, 0.5f, 0.0f));
    f.Step(250);
    ASSERT_NEAR(crate.GetTransform().Position().y, 0.5f, 0.02f);
    // The ground's top goes from 0 to -3 + 0.5 = -2.5, so the crate's centre must come to rest at
    // -2.5 + 0.5 = -2.
    ground.GetTransform().SetPosition(Vec3(0.0f, -3.0f, 0.0f)); // code lowers the ground
    f.Step(60);
    EXPECT_NEAR(crate.GetTransform().Position().y, -2.0f, 0.05f) << "and it follows the ground down";
}

} // namespace
} // namespace holdout
