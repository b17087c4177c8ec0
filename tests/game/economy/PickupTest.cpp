/*
 * Follows pickups from the first touch through the flight to the hero and back into the pool. Each
 * test drops them at chosen distances from the hero, steps some frames and compares the backpack's
 * counts with the pickups' caught and active flags. Counting happens at the touch, while the
 * object turns inactive only when the flight ends, so several tests look at both moments.
 */
#include <string>

#include <gtest/gtest.h>

#include "tests/game/economy/EconomyTestSupport.h"

namespace holdout::economytest {
namespace {

// Far out of touch: the hero's capsule radius of 0.4 and a pickup's 0.3 meet only within about
// 0.7.
constexpr float Away = 30.0f;

TEST(PickupContact, TouchedPickupsAreCountedOnceEachAndFlyIntoTheHero) {
    struct Case {
        const char* name;
        int resources; // dropped on the hero in one frame
        int jetons;
        bool twoSolidColliders;
    };
    // In the last case one resource overlaps two solid colliders of the hero and must still count
    // as 1.
    const Case cases[] = {
        {"TwoInOneFrame", 2, 0, false}, {"ResourceAndJeton", 1, 1, false}, {"TwoCollidersTouchOnce", 1, 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string extra =
            c.twoSolidColliders ? R"(, {"type": "SphereCollider", "fields": {"center": [0, 0.5, 0], "radius": 0.5}})"
                                : "";
        EconomyStage s(Hero("[0, 0, 0]", "{}", extra));
        // Pointers to the common base let the same loops check resources and jetons.
        std::vector<FlyingPickup*> dropped;
        for (int i = 0; i < c.resources; ++i) {
            dropped.push_back(&s.DropResource(Vec3(0.1f * static_cast<float>(i), 0.5f, 0.0f)));
        }
        for (int i = 0; i < c.jetons; ++i) {
            dropped.push_back(&s.DropJeton(Vec3(0.0f, 0.5f, 0.1f)));
        }
        s.Frames(3);
        EXPECT_EQ(s.Backpack().ResourceCount(), c.resources);
        EXPECT_EQ(s.Backpack().JetonsCount(), c.jetons);
        // Jetons do not raise the best-ever count: one resource and one jeton give 1, not 2.
        EXPECT_EQ(s.Backpack().MaxResourceCount(), c.resources);
        for (FlyingPickup* pickup : dropped) {
            EXPECT_TRUE(pickup->Catched());
        }
        // A second is enough for the flight to end, so counting again on arrival would show up
        // here.
        s.Seconds(1.0f);
        EXPECT_EQ(s.Backpack().ResourceCount(), c.resources) << "still counted once";
        for (FlyingPickup* pickup : dropped) {
            EXPECT_FALSE(pickup->GetGameObject().ActiveSelf()) << "back in its pool after the flight";
        }
    }
}

TEST(PickupContact, OnlyTheHerosSolidCollidersCollect) {
    // A solid object without a backpack, and the hero's own trigger.
    EconomyStage s(
        Hero("[0, 0, 0]", "{}", R"(, {"type": "SphereCollider", "fields": {"radius": 3, "isTrigger": true}})") +
        R"(, {"id": "crate", "name": "Crate", "position": [10, 0, 0], "components": [
                        {"type": "RigidBody", "fields": {"isKinematic": true}},
                        {"type": "BoxCollider", "fields": {"size": [1, 1, 1]}}]})");
    // The crate is solid and encloses the pickup but has no ResourcesController, so it cannot
    // collect.
    Resource& byCrate = s.DropResource(Vec3(10.0f, 0.3f, 0.0f));
    // At distance 2 the pickup is inside the trigger's radius of 3 but well beyond the 0.7 reach
    // of the body.
    Resource& inHeroTrigger = s.DropResource(Vec3(2.0f, 0.3f, 0.0f));
    s.Frames(5);
    EXPECT_FALSE(byCrate.Catched());
    EXPECT_FALSE(inHeroTrigger.Catched()) << "the hero's trigger reaches it, his body does not";
    EXPECT_EQ(s.Backpack().ResourceCount(), 0);
}

TEST(PickupFlight, HomesOnTheMovingHeroAndParksJustShortOfIt) {
    EconomyStage s(Hero("[0, 0, 0]"));
    Resource& resource = s.DropResource(Vec3(0.3f, 0.5f, 0.0f));
    s.Frames(2);
    ASSERT_TRUE(resource.Catched());
    // Moves the hero 30 units away once the pickup is in flight. Dropped at x 0.3, it can pass x 1
    // only by heading for his new position.
    s.MoveHero(Vec3(Away, 0.0f, 0.0f));
    s.Frames(8);
    const float x = resource.GetTransform().Position().x;
    EXPECT_GT(x, 1.0f) << "it follows the hero";
    EXPECT_LT(x, Away);
    EXPECT_TRUE(resource.GetGameObject().ActiveSelf());
    s.Frames(30);
    EXPECT_FALSE(resource.GetGameObject().ActiveSelf());
}

TEST(PickupMagnet, PullsEveryLoosePickupOnceAndLeavesParkedAndFlyingOnesAlone) {
    EconomyStage s(Hero("[0, 0, 0]"));
    Resource& flying = s.DropResource(Vec3(0.2f, 0.5f, 0.0f));
    s.Frames(2);
    ASSERT_TRUE(flying.Catched());
    ASSERT_EQ(s.Backpack().ResourceCount(), 1);
    // The two far pickups are loose and out of touch, so only the magnet can catch them.
    Resource& far = s.DropResource(Vec3(Away, 0.3f, Away));
    Jeton& farJeton = s.DropJeton(Vec3(-Away, 0.3f, Away));
    Resource& parked = s.DropResource(Vec3(-Away, 0.3f, -Away));
    parked.ReturnToPool();

    s.stage.Fire(MagnetAllResources{.transform = Ref<Transform>(&s.HeroTransform())});
    // Read without a frame in between, so the magnet must count at once: 1 from the touch and 1
    // from the far resource.
    EXPECT_EQ(s.Backpack().ResourceCount(), 2) << "the flying one is not counted again, the parked one not at all";
    EXPECT_EQ(s.Backpack().JetonsCount(), 1);
    EXPECT_TRUE(far.Catched());
    EXPECT_TRUE(farJeton.Catched());
    EXPECT_FALSE(parked.Catched());
    EXPECT_FALSE(parked.GetGameObject().ActiveSelf());
    // By now every active pickup is caught, so a second magnet must add nothing.
    s.stage.Fire(MagnetAllResources{.transform = Ref<Transform>(&s.HeroTransform())});
    EXPECT_EQ(s.Backpack().ResourceCount(), 2);
    s.Seconds(2.0f);
    EXPECT_FALSE(far.GetGameObject().ActiveSelf()) << "arrived and parked";
}

TEST(PickupPool, ARecycledPickupIsCollectableAgainOnceEnabled) {
    EconomyStage s(Hero("[0, 0, 0]"));
    // The reference stays usable after parking, because the pool keeps the object, and the address
    // check below depends on that.
    Resource& first = s.DropResource(Vec3(0.2f, 0.5f, 0.0f));
    s.Seconds(1.0f);
    ASSERT_FALSE(first.GetGameObject().ActiveSelf());
    Resource& again = s.DropResource(Vec3(0.0f, 0.5f, 0.2f));
    EXPECT_EQ(&again, &first) << "the pool hands the parked one out";
    EXPECT_FALSE(again.Catched());
    s.Frames(3);
    // The same object counts once for each time it is handed out, which makes 2.
    EXPECT_EQ(s.Backpack().ResourceCount(), 2);
}

} // namespace
} // namespace holdout::economytest
