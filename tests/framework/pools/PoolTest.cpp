/*
 * Checks that a pool hands parked pickups back oldest first, tells each one when it enters and
 * leaves, and turns to a factory once nothing usable is parked. The tests park objects made in the
 * fixture's scene and mostly take them back through one helper. Its factory records each object it
 * builds, so an entry in that list proves the pool had nothing to give.
 */
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "framework/pools/Pool.h"
#include "tests/framework/pools/PoolTestTypes.h"

namespace holdout {
namespace {

using test::MakePickup;
using test::PooledPickup;

class PoolTest : public ::testing::Test {
protected:
    PooledPickup* Take() {
        return pool.GetFromPool([this] { return made.emplace_back(&MakePickup(scene, "Fresh")); });
    }

    // The scene and the pool are both obtained from the engine, so it has to be declared, and
    // therefore built, before them.
    Engine engine;
    Scene& scene = engine.LoadEmptyScene();
    Pool<PooledPickup>& pool = Pool<PooledPickup>::Of(engine);
    std::vector<PooledPickup*> made;
};

TEST_F(PoolTest, ObjectsComeBackInTheOrderTheyWereParked) {
    PooledPickup& a = MakePickup(scene, "A");
    PooledPickup& b = MakePickup(scene, "B");
    PooledPickup& c = MakePickup(scene, "C");
    for (PooledPickup* p : {&a, &b, &c}) {
        pool.SetInPool(*p);
    }
    EXPECT_EQ(Take(), &a);
    EXPECT_EQ(Take(), &b);
    // A rejoins behind C, so the queue is now C, A. This second round trip is why its exits reach
    // 2.
    pool.SetInPool(a);
    EXPECT_EQ(Take(), &c);
    EXPECT_EQ(Take(), &a);
    EXPECT_TRUE(made.empty());
    EXPECT_EQ(a.exits, 2);
    EXPECT_TRUE(a.GetGameObject().ActiveSelf());
}

TEST_F(PoolTest, ParkingTwiceKeepsOneEntryButTellsTheObjectTwice) {
    PooledPickup& a = MakePickup(scene, "A");
    pool.SetInPool(a);
    pool.SetInPool(a);
    EXPECT_EQ(a.enters, 2);
    EXPECT_EQ(pool.Count(), 1u);
    EXPECT_EQ(Take(), &a);
    EXPECT_EQ(a.exits, 1);
    // The single entry is used up, so this take must reach the factory. A duplicate entry would
    // have returned A again.
    PooledPickup* next = Take();
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(next, made[0]);
}

TEST_F(PoolTest, AnEmptyPoolHandsOutWhatTheFactoryMadeUntold) {
    PooledPickup* fresh = Take();
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(fresh, made[0]);
    EXPECT_EQ(fresh->exits, 0);
    EXPECT_EQ(fresh->enters, 0);
}

TEST_F(PoolTest, ForceClearAllForgetsParkedObjectsWithoutTouchingThem) {
    PooledPickup& a = MakePickup(scene, "A");
    pool.SetInPool(a);
    pool.ForceClearAll();
    EXPECT_EQ(pool.Count(), 0u);
    EXPECT_NE(Take(), &a);
    EXPECT_EQ(made.size(), 1u);
    EXPECT_EQ(a.exits, 0);
    EXPECT_FALSE(a.GetGameObject().ActiveSelf()); // still parked in the scene, just forgotten
}

TEST_F(PoolTest, ParkedObjectsThatNoLongerExistArePassedOver) {
    PooledPickup& a = MakePickup(scene, "A");
    PooledPickup& b = MakePickup(scene, "B");
    pool.SetInPool(a);
    pool.SetInPool(b);
    scene.Destroy(a.GetGameObject());
    engine.Step(0.1f);
    EXPECT_EQ(Take(), &b);

    // A scene that ended without clearing its pool leaves nothing usable behind.
    pool.SetInPool(MakePickup(scene, "C"));
    Scene& next = engine.LoadEmptyScene(1, "Stage");
    made.clear();
    // Take() would build in the fixture's old scene, so this factory builds in the new one.
    PooledPickup* fresh = pool.GetFromPool([&] { return made.emplace_back(&MakePickup(next, "Fresh")); });
    EXPECT_EQ(fresh, made.at(0));
    EXPECT_EQ(&fresh->GetScene(), &next);
}

TEST_F(PoolTest, EachEngineHasItsOwnLists) {
    PooledPickup& a = MakePickup(scene, "A");
    pool.SetInPool(a);
    Engine other;
    EXPECT_EQ(Pool<PooledPickup>::Of(other).Count(), 0u);
    EXPECT_EQ(&Pool<PooledPickup>::Of(engine), &pool);
}

} // namespace
} // namespace holdout
