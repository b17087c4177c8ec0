/*
 * Casts rays through small scenes and checks which collider is reported, how far away, and with
 * which body. No test steps the engine first, so the queries must see freshly created objects as
 * they stand. The first test filters by distance, layer mask and trigger choice along one row of
 * objects. The second tells apart two colliders that share a body.
 */
#include <gtest/gtest.h>

#include "tests/engine/physics/PhysicsTestSupport.h"

namespace holdout {
namespace {

using testing::PhysicsFixture;

struct Row {
    PhysicsFixture f;
    Row() {
        // Three crates along +x (far one first, so creation order is not distance order) and a trigger.
        for (const auto& [name, x] : {std::pair{"Far", 15.0f}, std::pair{"Mid", 10.0f}, std::pair{"Near", 5.0f}}) {
            GameObject& go = f.Object(name, Vec3(x, 0.0f, 0.0f));
            // Near gets a layer of its own, so that a mask can skip it and let the ray reach Mid.
            go.SetLayer(x == 5.0f ? 4 : 0);
            go.AddComponent<BoxCollider>();
        }
        GameObject& zone = f.Object("Zone", Vec3(3.0f, 0.0f, 0.0f));
        f.Sphere(zone, 0.5f, true);
    }
};

TEST(RaycastTest, HitsTheNearestColliderTheMaskAndTriggerChoiceAllow) {
    struct Case {
        const char* what;
        float maxDistance;
        int mask;
        QueryTriggers triggers;
        const char* expected; // null: no hit
        float distance;
    };
    Row row;
    // Each distance is the object's centre less its half size: 5 - 0.5 = 4.5 for Near, 3 - 0.5 =
    // 2.5 for Zone. The short ray of 4 reaches the trigger, but ignores it, and stops before Near.
    for (const Case& c : {
             Case{"triggers count by default", 100.0f, AllLayers, QueryTriggers::Collide, "Zone", 2.5f},
             Case{"nearest solid", 100.0f, AllLayers, QueryTriggers::Ignore, "Near", 4.5f},
             Case{"masked past the near one", 100.0f, ~LayerBit(4), QueryTriggers::Ignore, "Mid", 9.5f},
             Case{"too short", 4.0f, AllLayers, QueryTriggers::Ignore, nullptr, 0.0f},
             Case{"no layer", 100.0f, 0, QueryTriggers::Collide, nullptr, 0.0f},
         }) {
        // The direction has length 2 on purpose: distances must come out in world units, not in
        // multiples of it.
        const auto hit = row.f.world.Raycast(Vec3(0.0f), Vec3(2.0f, 0.0f, 0.0f), c.maxDistance, c.mask, c.triggers);
        if (c.expected == nullptr) {
            EXPECT_FALSE(hit) << c.what;
            continue;
        }
        ASSERT_TRUE(hit) << c.what;
        EXPECT_EQ(hit->collider->GetGameObject().Name(), c.expected) << c.what;
        EXPECT_NEAR(hit->distance, c.distance, 1e-3f) << c.what;
        EXPECT_NEAR(hit->point.x, c.distance, 1e-3f) << c.what;
        EXPECT_NEAR(hit->normal.x, -1.0f, 1e-3f) << c.what;
        // The crates have no RigidBody, so the hit names a collider alone.
        EXPECT_TRUE(hit->body.IsEmpty());
    }
    EXPECT_FALSE(row.f.world.Raycast(Vec3(0.0f), Vec3(-1.0f, 0.0f, 0.0f))) << "nothing behind";
    EXPECT_FALSE(row.f.world.Raycast(Vec3(0.0f), Vec3(0.0f))) << "no direction";
}

TEST(RaycastTest, NamesTheColliderOfABodyThatWasHit) {
    PhysicsFixture f;
    GameObject& zombie = f.Object("Zombie", Vec3(0.0f, 0.0f, 5.0f));
    auto& body = f.Body(zombie, true);
    // The head's collider sits on a child object, yet its hit must report the body on the parent.
    GameObject& head = f.Object("Head", Vec3(0.0f, 2.0f, 5.0f), &zombie.GetTransform());
    auto& headSphere = f.Sphere(head, 0.3f);
    auto& torso = zombie.AddComponent<CapsuleCollider>();
    torso.SetCenter(Vec3(0.0f, 1.0f, 0.0f));
    torso.SetRadius(0.4f);
    const auto high = f.world.Raycast(Vec3(0.0f, 2.0f, 0.0f), Vec3(0.0f, 0.0f, 1.0f));
    ASSERT_TRUE(high);
    EXPECT_EQ(high->collider.Get(), &headSphere);
    EXPECT_EQ(high->body.Get(), &body);
    // The sphere's near side is at 5 - 0.3; for the torso below it is 5 - 0.4.
    EXPECT_NEAR(high->distance, 4.7f, 5e-3f);
    const auto low = f.world.Raycast(Vec3(0.0f, 0.8f, 0.0f), Vec3(0.0f, 0.0f, 1.0f));
    ASSERT_TRUE(low);
    EXPECT_EQ(low->collider.Get(), &torso);
    EXPECT_NEAR(low->distance, 4.6f, 5e-3f) << "Bullet's convex ray cast is good to a few millimetres";
}

} // namespace
} // namespace holdout
