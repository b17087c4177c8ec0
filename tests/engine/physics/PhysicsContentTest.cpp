/*
 * Loads physics components from scene and template JSON and checks that the authored values arrive
 * in them. The scene is built before a PhysicsWorld exists, so the first test also shows that a
 * world added afterwards picks up what is already there. From then on, instantiated objects join
 * that world directly. The second test covers values that make the load throw.
 */
#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/engine/content/SceneFixture.h"

namespace holdout {
namespace {

using testing::SceneFixture;

constexpr const char* Stage = R"({"name": "Yard", "objects": [
    {"name": "Ground", "position": [0, -0.5, 0], "components": [
        {"type": "BoxCollider", "fields": {"size": [40, 1, 40]}}]},
    {"name": "Zombie", "layer": 9, "position": [3, 0, 0], "components": [
        {"type": "RigidBody", "fields": {"mass": 70, "drag": 0.5, "angularDrag": 1, "useGravity": false,
            "isKinematic": true, "freezeRotationX": true, "freezeRotationY": true, "freezeRotationZ": true,
            "freezePositionY": true}},
        {"type": "CapsuleCollider", "fields": {"center": [0, 1, 0], "radius": 0.4, "height": 1.8,
            "direction": "Y"}}]},
    {"name": "Pad", "position": [-3, 0, 0], "components": [
        {"type": "BoxCollider", "enabled": false, "fields": {"isTrigger": true, "center": [0, 0.5, 0],
            "size": [2, 1, 2]}}]}
]})";

// Two spheres on one body: a solid one of radius 0.2 that carries the pickup, and a wider trigger
// of 0.6 that overlaps things without holding it up.
constexpr const char* Pickup = R"({"name": "Pickup", "object":
    {"name": "Pickup", "components": [
        {"type": "RigidBody"},
        {"type": "SphereCollider", "fields": {"radius": 0.2}},
        {"type": "SphereCollider", "fields": {"isTrigger": true, "radius": 0.6}}]}})";

TEST(PhysicsContentTest, EditorValuesReachTheComponentsAndAWorldAddedLaterTakesThemIn) {
    SceneFixture f(Stage, {.templates = {Pickup}});
    const auto& body = f.Get<RigidBody>("Zombie");
    EXPECT_FLOAT_EQ(body.Mass(), 70.0f);
    EXPECT_FLOAT_EQ(body.Drag(), 0.5f);
    EXPECT_FLOAT_EQ(body.AngularDrag(), 1.0f);
    EXPECT_FALSE(body.UseGravity());
    EXPECT_TRUE(body.IsKinematic());
    // The three separate freezeRotation flags in the JSON must add up to the combined
    // FreezeRotation value, with the Y position lock beside it.
    EXPECT_EQ(body.Constraints(), RigidbodyConstraints::FreezeRotation | RigidbodyConstraints::FreezePositionY);
    const auto& capsule = f.Get<CapsuleCollider>("Zombie");
    EXPECT_EQ(capsule.Center(), Vec3(0.0f, 1.0f, 0.0f));
    EXPECT_FLOAT_EQ(capsule.Radius(), 0.4f);
    EXPECT_FLOAT_EQ(capsule.Height(), 1.8f);
    EXPECT_EQ(capsule.Direction(), CapsuleDirection::Y);
    const auto& pad = f.Get<BoxCollider>("Pad");
    EXPECT_TRUE(pad.IsTrigger());
    EXPECT_FALSE(pad.Enabled());
    EXPECT_EQ(pad.Size(), Vec3(2.0f, 1.0f, 2.0f));

    // Added after the scene on purpose: the ground box and the zombie's capsule make two
    // colliders, and the references taken above must still name the live components.
    auto& world =
        f.GetEngine().AddSystem(std::make_unique<PhysicsWorld>(), {FramePhase::Physics, FramePhase::Contacts});
    EXPECT_EQ(world.ColliderCount(), 2) << "the disabled pad stays out";
    EXPECT_EQ(world.BodyCount(), 1);
    EXPECT_EQ(capsule.AttachedRigidBody(), &body);

    GameObject& pickup = f.Instantiate("Pickup", Vec3(0.0f, 4.0f, 0.0f));
    EXPECT_EQ(world.ColliderCount(), 4);
    f.StepSeconds(3.0f);
    // The ground's top is at -0.5 + 0.5 = 0, so the centre rests at the solid radius, 0.2. Resting
    // on the trigger would give 0.6.
    EXPECT_NEAR(pickup.GetTransform().Position().y, 0.2f, 0.02f) << "a dropped pickup comes to rest on the ground";
}

// The exception leaves the fixture's constructor, so no scene remains to inspect.
TEST(PhysicsContentTest, ImpossibleValuesAreContentErrors) {
    EXPECT_THROW(SceneFixture(R"({"name": "T", "objects": [{"name": "A", "components": [
        {"type": "RigidBody", "fields": {"mass": 0}},
        {"type": "SphereCollider", "fields": {"radius": -1}},
        {"type": "CapsuleCollider", "fields": {"direction": "W"}}]}]})"),
                 std::runtime_error);
}

} // namespace
} // namespace holdout
