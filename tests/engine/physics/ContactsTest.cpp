/*
 * Runs small physics scenes tick by tick and checks which contact callbacks reach which object, in
 * what order and with what data. PhysicsFixture builds the objects and steps the engine, and a log
 * component added with f.Log appends lines such as "Zone enter Visitor" to the shared f.log, the
 * object that hears the callback named first. Objects without a log write nothing, so a one-sided
 * list can mean that nobody listened on the other side. The later tests end contacts by disabling,
 * destroying, changing layers or loading a scene, and check that each exit comes once or, after a
 * scene change, not at all.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <fmt/format.h>

#include "tests/engine/physics/PhysicsTestSupport.h"
#include "tests/support/ExpectLogErrors.h"

namespace holdout {
namespace {

using testing::ContactLog;
using testing::PhysicsFixture;
using Log = std::vector<std::string>;

// Moves its object along +x every frame, as a projectile flies.
class Mover : public Behaviour {
public:
    explicit Mover(float speed) : _speed(speed) {}
    void Update() override { GetTransform().Translate(Vec3(_speed * GetTime().DeltaTime(), 0.0f, 0.0f)); }

private:
    float _speed;
};

// The enemy-like body: a capsule standing on the ground line.
GameObject& Zombie(PhysicsFixture& f, const std::string& name, const Vec3& at, bool kinematic) {
    GameObject& zombie = f.Object(name, at);
    auto& capsule = zombie.AddComponent<CapsuleCollider>();
    // With a height of 2 and its centre at 1, the capsule spans y = 0 to 2 above the object's
    // position. The bullets fly at y = 1 and so meet it in the middle.
    capsule.SetCenter(Vec3(0.0f, 1.0f, 0.0f));
    capsule.SetRadius(0.4f);
    capsule.SetHeight(2.0f);
    f.Body(zombie, kinematic, false);
    f.Log(zombie);
    return zombie;
}

// Keeps the lines that equal the given one in full, so callers can ask for a size or for
// emptiness. A line that merely contains the text is not counted.
Log Count(const Log& log, const std::string& line) {
    Log out;
    std::copy_if(log.begin(), log.end(), std::back_inserter(out), [&](const std::string& l) { return l == line; });
    return out;
}

// One row of the suite below. The name becomes part of the test's name, so gtest needs it unique
// and made of letters, digits or underscores.
struct ProjectileCase {
    const char* name;
    bool projectileHasBody; // a kinematic body on the projectile
    bool zombieKinematic;
};

class ProjectileTest : public ::testing::TestWithParam<ProjectileCase> {};

TEST_P(ProjectileTest, FastTriggerPassingABodyEntersAndExitsExactlyOnceOnBothSides) {
    PhysicsFixture f;
    Zombie(f, "Zombie", Vec3(0.0f), GetParam().zombieKinematic);
    GameObject& bullet = f.Object("Bullet", Vec3(-6.0f, 1.0f, 0.0f));
    f.Sphere(bullet, 0.1f, true);
    if (GetParam().projectileHasBody) {
        f.Body(bullet, true);
    }
    bullet.AddComponent<Mover>(30.0f); // half a unit a frame: the capsule is in its way for two ticks
    f.Log(bullet);
    // Thirty frames of half a unit carry the bullet from x = -6 to about x = 9, well past the
    // capsule, so the exits fall inside the run too.
    for (int frame = 0; frame < 30; ++frame) {
        f.Step(1, 1.0f / 60.0f);
    }
    // The zombie was created first, so its side is told first, both on the way in and on the way
    // out. Comparing the whole list also rules out a second enter while the bullet is still
    // inside.
    EXPECT_EQ(f.log, (Log{"Zombie enter Bullet", "Bullet enter Zombie", "Zombie exit Bullet", "Bullet exit Zombie"}));
}

// The zombie has a body in each row, which is what lets a bullet without one be noticed: two
// colliders without bodies do not touch.
INSTANTIATE_TEST_SUITE_P(Kinds, ProjectileTest,
                         ::testing::Values(ProjectileCase{"StaticTriggerKinematicZombie", false, true},
                                           ProjectileCase{"StaticTriggerDynamicZombie", false, false},
                                           ProjectileCase{"KinematicTriggerKinematicZombie", true, true}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(ContactsTest, APiercingTriggerMeetsAWholeLineOfBodiesInOrder) {
    PhysicsFixture f;
    // The capsules stand 2 units apart, and the bullet touches one only within 0.5 of its axis
    // (0.4 + 0.1). It is therefore never inside two at once, and the enters follow the line along
    // +x.
    for (int i = 0; i < 5; ++i) {
        Zombie(f, fmt::format("Z{}", i), Vec3(2.0f * static_cast<float>(i), 0.0f, 0.0f), true);
    }
    GameObject& bullet = f.Object("Bullet", Vec3(-3.0f, 1.0f, 0.0f));
    f.Sphere(bullet, 0.1f, true);
    bullet.AddComponent<Mover>(25.0f);
    // For the last exit to be logged, the bullet has to get beyond x = 8.5 in these frames: the
    // fifth capsule stands at x = 8, and the two radii add 0.5.
    f.Step(40);
    Log enters;
    std::copy_if(f.log.begin(), f.log.end(), std::back_inserter(enters),
                 [](const std::string& l) { return l.find(" enter Bullet") != std::string::npos; });
    EXPECT_EQ(enters,
              (Log{"Z0 enter Bullet", "Z1 enter Bullet", "Z2 enter Bullet", "Z3 enter Bullet", "Z4 enter Bullet"}));
    EXPECT_EQ(std::count_if(f.log.begin(), f.log.end(),
                            [](const std::string& l) { return l.find(" exit Bullet") != std::string::npos; }),
              5);
}

TEST(ContactsTest, SimultaneousContactsComeInCreationOrderLowerIdFirst) {
    PhysicsFixture f;
    GameObject& zone = f.Object("Zone");
    f.Log(zone);
    auto& box = zone.AddComponent<BoxCollider>();
    box.SetSize(Vec3(10.0f));
    box.SetIsTrigger(true);
    // All three are created inside the zone, so their enters fall due in the same tick and only
    // the creation order can rank them.
    for (const char* name : {"A", "B", "C"}) {
        GameObject& go = f.Object(name);
        f.Sphere(go, 0.5f);
        f.Body(go, true);
        f.Log(go);
    }
    f.Step();
    // The three spheres also lie on top of one another, but as solid kinematic bodies they report
    // nothing among themselves. Each pair tells both its sides before the next pair starts.
    EXPECT_EQ(f.log,
              (Log{"Zone enter A", "A enter Zone", "Zone enter B", "B enter Zone", "Zone enter C", "C enter Zone"}));
}

TEST(ContactsTest, TwoStaticCollidersNeverTouchButAKinematicBodyCounts) {
    PhysicsFixture f;
    GameObject& zone = f.Object("Zone");
    f.Log(zone);
    f.Sphere(zone, 2.0f, true);
    GameObject& wall = f.Object("Wall", Vec3(1.0f, 0.0f, 0.0f));
    f.Sphere(wall, 1.0f);
    f.Step(3);
    EXPECT_TRUE(f.log.empty()) << "a trigger and a collider without bodies";
    // The wall has overlapped the zone all along. Giving it a body is enough for the enter to come
    // on the next tick, without any movement; the wall has no log, so one line is expected.
    f.Body(wall, true);
    f.Step();
    EXPECT_EQ(f.log, (Log{"Zone enter Wall"}));
}

TEST(ContactsTest, ACollidersOwnBodyNeverTouchesItAndChildCollidersMoveWithIt) {
    PhysicsFixture f;
    f.Ground();
    f.Log(*f.scene->Find("Ground"));
    GameObject& pickup = f.Object("Pickup", Vec3(0.0f, 3.0f, 0.0f));
    f.Body(pickup);
    f.Sphere(pickup, 0.6f, true); // the pick-up range rides on the same body
    GameObject& shell = f.Object("Shell", Vec3(0.0f, 3.0f, 0.0f), &pickup.GetTransform());
    f.Sphere(shell, 0.2f); // the solid part, on a child object
    auto& log = f.Log(pickup);
    f.Step(150);
    // The solid shell of radius 0.2 carries the body. If the trigger of radius 0.6 held it up as
    // well, it would stop at 0.6.
    EXPECT_NEAR(pickup.GetTransform().Position().y, 0.2f, 0.02f);
    EXPECT_NEAR(shell.GetTransform().Position().y, 0.2f, 0.02f) << "the child follows its parent's body";
    // The trigger touches the ground first, then the solid shell lands; each exactly once, and the
    // trigger and the shell never report each other though they overlap all along.
    EXPECT_EQ(f.log, (Log{"Ground enter Pickup", "Pickup enter Ground", "Ground hit Shell", "Pickup hit Ground"}));
    // The landing is heard by the object that owns the body, while thisCollider names the child's
    // sphere that really touched.
    ASSERT_EQ(log.collisions.size(), 1u);
    EXPECT_EQ(log.collisions[0].thisCollider.Get(), shell.GetComponent<SphereCollider>());
}

TEST(ContactsTest, TwoBodiesOfSeveralCollidersEachNameThePartsThatMet) {
    PhysicsFixture f;
    // A table: one dynamic body held in place, a leg on one child and a top on another.
    GameObject& table = f.Object("Table");
    // The table cannot move, but its body is still a dynamic one, so the bell's collision below
    // has a body to name.
    f.Body(table, false, false).SetConstraints(RigidbodyConstraints::FreezeAll);
    GameObject& leg = f.Object("Leg", Vec3(-3.0f, 0.0f, 0.0f), &table.GetTransform());
    f.Sphere(leg, 0.5f);
    GameObject& top = f.Object("Top", Vec3(3.0f, 0.0f, 0.0f), &table.GetTransform());
    top.AddComponent<BoxCollider>().SetSize(Vec3(2.0f, 0.2f, 2.0f));
    auto& tableLog = f.Log(table);
    // A dumbbell dropped so that only its right ball lands on the top.
    GameObject& bell = f.Object("Bell", Vec3(0.5f, 2.0f, 0.0f));
    // Only one ball finds support, which would tip the bell over; with its rotation frozen it
    // stays level and comes to rest.
    f.Body(bell).SetFreezeRotation(true);
    // Positions are given in world space for children too. The right ball at x = 3 is above the
    // top, which spans x = 2 to 4, while the left one at x = 0.5 has neither top nor leg beneath
    // it.
    GameObject& left = f.Object("Left", Vec3(0.5f, 2.0f, 0.0f), &bell.GetTransform());
    f.Sphere(left, 0.3f);
    GameObject& right = f.Object("Right", Vec3(3.0f, 2.0f, 0.0f), &bell.GetTransform());
    f.Sphere(right, 0.3f);
    auto& bellLog = f.Log(bell);
    f.Step(60);
    // The top is 0.2 thick and centred on y = 0, so its surface is at 0.1; the ball's radius of
    // 0.3 brings its centre to 0.4.
    EXPECT_NEAR(right.GetTransform().Position().y, 0.4f, 0.03f) << "resting on the top";
    ASSERT_EQ(tableLog.collisions.size(), 1u);
    EXPECT_EQ(tableLog.collisions[0].thisCollider.Get(), top.GetComponent<BoxCollider>());
    EXPECT_EQ(tableLog.collisions[0].collider.Get(), right.GetComponent<SphereCollider>());
    ASSERT_EQ(bellLog.collisions.size(), 1u);
    EXPECT_EQ(bellLog.collisions[0].thisCollider.Get(), right.GetComponent<SphereCollider>());
    EXPECT_EQ(bellLog.collisions[0].body.Get(), table.GetComponent<RigidBody>());
}

TEST(ContactsTest, LandingReportsTheImpactOnceWithNormalAndRelativeVelocity) {
    PhysicsFixture f;
    GameObject& ground = f.Ground();
    auto& groundLog = f.Log(ground);
    GameObject& ball = f.Object("Ball", Vec3(0.0f, 3.0f, 0.0f));
    f.Sphere(ball, 0.25f);
    auto& body = f.Body(ball);
    auto& ballLog = f.Log(ball);
    f.Step(200);
    EXPECT_NEAR(ball.GetTransform().Position().y, 0.25f, 0.02f) << "comes to rest on the ground";
    EXPECT_LT(glm::length(body.Velocity()), 0.05f);
    EXPECT_EQ(f.log, (Log{"Ground hit Ball", "Ball hit Ground"})) << "resting contact is not a new landing";
    ASSERT_EQ(ballLog.collisions.size(), 1u);
    const Collision& hit = ballLog.collisions[0];
    EXPECT_EQ(hit.collider.Get(), ground.GetComponent<BoxCollider>());
    EXPECT_TRUE(hit.body.IsEmpty()) << "the ground is static";
    EXPECT_GT(hit.normal.y, 0.99f) << "the ground pushes the ball up";
    // Fallen 2.75 units: about 7.3 units a second at impact.
    EXPECT_NEAR(hit.relativeVelocity.y, -7.3f, 0.4f);
    EXPECT_NEAR(hit.point.y, 0.0f, 0.05f);
    ASSERT_EQ(groundLog.collisions.size(), 1u);
    // The two sides get mirrored data. The normal points towards the side that hears it, and the
    // relative velocity is that side's own motion against the other: -7.3 for the falling ball,
    // +7.3 for the ground.
    EXPECT_LT(groundLog.collisions[0].normal.y, -0.99f);
    EXPECT_EQ(groundLog.collisions[0].body.Get(), &body);
    EXPECT_NEAR(groundLog.collisions[0].relativeVelocity.y, 7.3f, 0.4f);
}

struct Removal {
    const char* name;
    // A plain function pointer, so the lambdas in the suite below can capture nothing and work
    // only on the visitor they are given.
    void (*remove)(GameObject& visitor);
    Log expected; // after the removal, over the following ticks
};

class RemovalTest : public ::testing::TestWithParam<Removal> {};

TEST_P(RemovalTest, LeavingMidContactEndsItAndNothingFollows) {
    PhysicsFixture f;
    GameObject& zone = f.Object("Zone");
    f.Sphere(zone, 2.0f, true);
    f.Log(zone);
    GameObject& visitor = f.Object("Visitor", Vec3(0.5f, 0.0f, 0.0f));
    f.Sphere(visitor, 0.5f);
    f.Body(visitor, true);
    f.Log(visitor);
    f.Step();
    ASSERT_EQ(f.log, (Log{"Zone enter Visitor", "Visitor enter Zone"}));
    // Drops the two enters, so that the expected list holds only what the removal causes.
    f.log.clear();

    GetParam().remove(visitor);
    f.engine.Step(0.001f); // a frame with no fixed tick; destroys happen at its end
    // The queries are asked before another fixed tick has run: a removed collider must be gone
    // from them at once, not only after the next pass.
    EXPECT_EQ(f.world.OverlapVerticalCylinder(Vec3(0.5f, -5.0f, 0.0f), 0.1f).size(), 1u) << "only the zone";
    // The ray goes straight down through the visitor's place. Triggers are ignored, so the zone
    // cannot answer and a hit could only be the visitor.
    EXPECT_FALSE(
        f.world.Raycast(Vec3(0.5f, 10.0f, 0.0f), Vec3(0.0f, -1.0f, 0.0f), 100.0f, AllLayers, QueryTriggers::Ignore));
    f.Step(5);
    EXPECT_EQ(f.log, GetParam().expected);
    // A pair left behind here could still deliver an exit later, for a collider that is gone.
    EXPECT_EQ(f.world.ContactPairCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, RemovalTest,
    ::testing::Values(
        Removal{"DisableCollider", [](GameObject& v) { v.GetComponent<SphereCollider>()->SetEnabled(false); },
                Log{"Zone exit Visitor", "Visitor exit Zone"}},
        // An inactive object's behaviours hear nothing; the zone still learns it has gone.
        Removal{"DeactivateObject", [](GameObject& v) { v.SetActive(false); }, Log{"Zone exit Visitor"}},
        // Destroyed at the end of the frame: the zone hears of it then, while the visitor still exists;
        // a destroyed collider's object lives on and hears too.
        Removal{"DestroyObject", [](GameObject& v) { v.GetScene().Destroy(v); }, Log{"Zone exit Visitor"}},
        Removal{"DestroyCollider", [](GameObject& v) { v.GetScene().Destroy(*v.GetComponent<SphereCollider>()); },
                Log{"Zone exit Visitor", "Visitor exit Zone"}}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(ContactsTest, ADestroyedObjectIsGoneFromTheWorldAndItsExitIsDeliveredAsItGoes) {
    PhysicsFixture f;
    GameObject& zone = f.Object("Zone");
    f.Sphere(zone, 2.0f, true);
    f.Log(zone);
    GameObject& visitor = f.Object("Visitor");
    f.Sphere(visitor, 0.5f);
    f.Body(visitor, true);
    f.Step();
    ASSERT_EQ(f.world.ColliderCount(), 2);
    // Disabled first (its exit waits for the next pass), then destroyed before that pass comes.
    visitor.GetComponent<SphereCollider>()->SetEnabled(false);
    f.scene->Destroy(visitor);
    f.engine.Step(0.001f); // no fixed tick in this frame; the destroy runs at its end
    // The visitor has two reasons to leave, the disabling and the destroying, yet the zone hears a
    // single exit. The visitor has no log, so both lines are the zone's.
    EXPECT_EQ(f.log, (Log{"Zone enter Visitor", "Zone exit Visitor"}));
    EXPECT_EQ(f.world.ColliderCount(), 1);
    EXPECT_EQ(f.world.BodyCount(), 0);
    f.Step(3);
    EXPECT_EQ(f.log.size(), 2u);
    EXPECT_EQ(f.world.OverlapVerticalCylinder(Vec3(0.0f), 5.0f).size(), 1u);
}

TEST(ContactsTest, ReenablingInsideATriggerEntersAgain) {
    PhysicsFixture f;
    GameObject& zone = f.Object("Zone");
    f.Sphere(zone, 2.0f, true);
    f.Log(zone);
    GameObject& visitor = f.Object("Visitor");
    auto& sphere = f.Sphere(visitor, 0.5f);
    f.Body(visitor, true);
    f.Step();
    // No tick runs between these two calls, so the world never steps with the sphere off. The old
    // contact counts as ended all the same, and the next tick delivers its exit before the new
    // enter.
    sphere.SetEnabled(false);
    sphere.SetEnabled(true);
    f.Step();
    EXPECT_EQ(f.log, (Log{"Zone enter Visitor", "Zone exit Visitor", "Zone enter Visitor"}));
}

TEST(ContactsTest, ACallbackThatDisablesItsColliderStopsTheRestOfItsEnters) {
    // A bullet that stops at its first enemy must not hurt a second one it reached in the same tick.
    class StopOnHit : public Behaviour {
    public:
        // Switches off the collider from inside its own callback, while the enters of the same
        // tick are still being handed out.
        void OnTriggerEnter(Collider& /*other*/) override { GetComponent<SphereCollider>()->SetEnabled(false); }
    };
    PhysicsFixture f;
    Zombie(f, "Z1", Vec3(0.0f), true);
    Zombie(f, "Z2", Vec3(0.5f, 0.0f, 0.0f), true);
    // At x = 0.25 the bullet is within the 0.5 reach of both capsules, at x = 0 and x = 0.5, so
    // both enters fall due in the first tick. Z1 was created first and its pair goes first.
    GameObject& bullet = f.Object("Bullet", Vec3(0.25f, 1.0f, 0.0f));
    f.Sphere(bullet, 0.1f, true);
    bullet.AddComponent<StopOnHit>();
    f.Step(3);
    EXPECT_EQ(Count(f.log, "Z1 enter Bullet").size(), 1u);
    EXPECT_TRUE(Count(f.log, "Z2 enter Bullet").empty());
    // Z1 was told of the enter, so it is owed the exit even though the bullet switched itself off.
    // Z2 never heard of the bullet.
    EXPECT_EQ(Count(f.log, "Z1 exit Bullet").size(), 1u);
}

TEST(ContactsTest, AFailingCallbackIsLoggedAndTheOtherSideStillHears) {
    class Throws : public Behaviour {
    public:
        void OnTriggerEnter(Collider& /*other*/) override { throw std::runtime_error("boom"); }
    };
    PhysicsFixture f;
    GameObject& zone = f.Object("Zone");
    f.Sphere(zone, 1.0f, true);
    zone.AddComponent<Throws>();
    GameObject& visitor = f.Object("Visitor");
    f.Sphere(visitor, 0.5f);
    f.Body(visitor, true);
    f.Log(visitor);
    // Has to be in place before the tick that throws. The expected text names the callback, the
    // class, the object and the exception's message.
    testing::ExpectLogErrors expect{"OnTriggerEnter of Throws on 'Zone': boom"};
    f.Step();
    // The zone is the older object, so its throwing callback runs first, and the visitor's turn
    // must still come after it.
    EXPECT_EQ(f.log, (Log{"Visitor enter Zone"}));
}

TEST(ContactsTest, LayerMatrixKeepsPairsApartAndCanChangeAtRunTime) {
    PhysicsSettings settings;
    settings.SetLayersCollide(8, 0, false); // ghosts fall through the ground
    settings.SetLayersCollide(9, 10, false);
    PhysicsFixture f(settings);
    f.Ground();
    GameObject& ghost = f.Object("Ghost", Vec3(-2.0f, 1.0f, 0.0f));
    ghost.SetLayer(8);
    f.Sphere(ghost, 0.25f);
    f.Body(ghost);
    GameObject& ball = f.Object("Ball", Vec3(2.0f, 1.0f, 0.0f));
    ball.SetLayer(9);
    f.Sphere(ball, 0.25f);
    f.Body(ball);
    GameObject& zone = f.Object("Zone", Vec3(2.0f, 0.0f, 0.0f));
    zone.SetLayer(10);
    f.Sphere(zone, 1.5f, true);
    f.Log(zone);
    f.Step(100);
    EXPECT_LT(ghost.GetTransform().Position().y, -1.0f);
    EXPECT_NEAR(ball.GetTransform().Position().y, 0.25f, 0.02f);
    EXPECT_TRUE(f.log.empty()) << "layers 9 and 10 do not meet, triggers included";

    // The first two rules were set before the world existed; this one changes the running world.
    // The ball is already lying still, so the change must also take away the contact that holds it
    // up.
    f.world.SetLayersCollide(9, 0, false);
    f.Step(50);
    EXPECT_LT(ball.GetTransform().Position().y, -1.0f) << "the matrix changed under a resting body";
}

TEST(ContactsTest, ChangingAnObjectsLayerRefiltersItsPairs) {
    PhysicsSettings settings;
    settings.SetLayersCollide(8, 0, false);
    PhysicsFixture f(settings);
    f.Ground();
    GameObject& ball = f.Object("Ball", Vec3(0.0f, 0.25f, 0.0f));
    f.Sphere(ball, 0.25f);
    f.Body(ball);
    f.Step(20);
    ASSERT_NEAR(ball.GetTransform().Position().y, 0.25f, 0.02f);
    // The matrix stays as it was and the object moves within it: on layer 0 the ground carried the
    // ball, and layer 8 was barred from layer 0 from the start.
    ball.SetLayer(8);
    f.Step(50);
    EXPECT_LT(ball.GetTransform().Position().y, -1.0f);
}

TEST(ContactsTest, ASceneChangeDropsEveryColliderBodyAndPendingContact) {
    PhysicsFixture f;
    GameObject& zone = f.Object("Zone");
    f.Sphere(zone, 2.0f, true);
    f.Log(zone);
    GameObject& visitor = f.Object("Visitor");
    auto& sphere = f.Sphere(visitor, 0.5f);
    f.Body(visitor, true);
    f.Step();
    sphere.SetEnabled(false); // an exit waits for the next pass
    // The fixture's scene pointer has to follow the change, since the objects made below belong to
    // the new scene. The zone, visitor and sphere references go with the old scene and are not
    // used again.
    f.scene = &f.engine.LoadEmptyScene(1, "Next");
    EXPECT_EQ(f.world.ColliderCount(), 0);
    EXPECT_EQ(f.world.BodyCount(), 0);
    f.Step(2);
    EXPECT_EQ(f.log, (Log{"Zone enter Visitor"})) << "nothing of the old scene is delivered into the new one";
    GameObject& fresh = f.Object("Fresh");
    f.Sphere(fresh, 1.0f);
    // The world itself lives on and counts from zero: the new sphere is its only collider.
    EXPECT_EQ(f.world.ColliderCount(), 1);
}

} // namespace
} // namespace holdout
