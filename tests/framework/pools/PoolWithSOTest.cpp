/*
 * Checks a pool that keeps a separate list of parked pickups for each configuration object, told
 * apart by address. A take uses the oldest object parked under its id. When there is none it runs
 * the caller's refill, which must park something under that same id, and then takes that. The
 * fixture counts its refills, so the tests can tell a reused object from a new one and can see
 * that a failing refill runs just once.
 */
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "framework/pools/PoolWithSO.h"
#include "tests/framework/pools/PoolTestTypes.h"
#include "tests/support/LogCapture.h"

namespace holdout {
namespace {

using test::MakePickup;
using test::PooledPickup;

// Stands in for the configuration asset a pickup kind is made from.
struct PickupConfig {
    int value = 0;
};

class PoolWithSOTest : public ::testing::Test {
protected:
    using Pickups = PoolWithSO<PickupConfig, PooledPickup>;

    // A refill that does what the contract asks: parks one new object for `id`.
    Pickups::Refill RefillFor(const PickupConfig* id) {
        // The id is captured by value because the callback runs after this method has returned.
        // Parking goes through the same pool that is asking for the refill, so the pool is changed
        // in the middle of a take.
        return [this, id] {
            ++refills;
            pool.SetInPool(id, MakePickup(scene, "Refilled"));
        };
    }

    Engine engine;
    Scene& scene = engine.LoadEmptyScene();
    Pickups& pool = Pickups::Of(engine);
    PickupConfig coins{1};
    PickupConfig gems{1}; // equal contents, another identity
    int refills = 0;
};

TEST_F(PoolWithSOTest, ListsAreKeptApartByIdentityAndHandedOutOldestFirst) {
    PooledPickup& a = MakePickup(scene, "A");
    PooledPickup& b = MakePickup(scene, "B");
    PooledPickup& g = MakePickup(scene, "G");
    pool.SetInPool(&coins, a);
    pool.SetInPool(&gems, g);
    pool.SetInPool(&coins, b);
    // Parking A again keeps its old place ahead of B: the coins list stays A, B with a count of 2,
    // though A has been told twice that it entered.
    pool.SetInPool(&coins, a);
    EXPECT_EQ(a.enters, 2);
    EXPECT_EQ(pool.Count(&coins), 2u);
    EXPECT_EQ(pool.GetFromPool(&coins, RefillFor(&coins)), &a);
    EXPECT_EQ(pool.GetFromPool(&coins, RefillFor(&coins)), &b);
    EXPECT_EQ(pool.GetFromPool(&gems, RefillFor(&gems)), &g);
    EXPECT_EQ(refills, 0);
    EXPECT_EQ(a.exits, 1);
}

TEST_F(PoolWithSOTest, RefillRunsForANewIdAndForARunDryList) {
    PooledPickup* first = pool.GetFromPool(&coins, RefillFor(&coins));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(refills, 1);
    EXPECT_EQ(first->enters, 1); // went through the pool, so it was told both ways
    EXPECT_EQ(first->exits, 1);

    // The first pickup was never parked again, so the coins list is empty although its id is
    // already known. That is the run-dry case.
    PooledPickup* second = pool.GetFromPool(&coins, RefillFor(&coins));
    EXPECT_EQ(refills, 2);
    EXPECT_NE(second, first);

    pool.ForceClearAll();
    // Parking the first pickup before clearing gives the pool something to forget. If the entry
    // survived, the next take would return it and refills would stay at 2.
    pool.SetInPool(&coins, *first);
    pool.ForceClearAll();
    EXPECT_EQ(pool.Count(&coins), 0u);
    EXPECT_NE(pool.GetFromPool(&coins, RefillFor(&coins)), first);
    EXPECT_EQ(refills, 3);
}

TEST_F(PoolWithSOTest, ARefillThatParksNothingForTheIdIsReportedNotFollowed) {
    struct Case {
        const char* name;
        bool parkedBefore; // the id already has a record whose list ran dry
        bool parksForOtherId;
    };
    const Case cases[] = {
        {"new id, refill does nothing", false, false},
        {"new id, refill parks for another id", false, true},
        {"run-dry list, refill does nothing", true, false},
        {"run-dry list, refill parks for another id", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pool.ForceClearAll();
        if (c.parkedBefore) {
            pool.SetInPool(&coins, MakePickup(scene, "A"));
            // The object parked just above satisfies this take, so the empty refill is not needed.
            // What remains is a known id with an empty list.
            pool.GetFromPool(&coins, {});
        }
        int calls = 0;
        const Pickups::Refill broken = [&] {
            ++calls;
            if (c.parksForOtherId) {
                pool.SetInPool(&gems, MakePickup(scene, "Wrong"));
            }
        };
        // Declared inside the loop so that each case has a capture of its own.
        testing::LogCapture log;
        EXPECT_EQ(pool.GetFromPool(&coins, broken), nullptr);
        EXPECT_EQ(calls, 1); // a refill that did nothing is not asked again
        EXPECT_TRUE(log.Contains("error: PoolWithSO: the refill parked nothing")) << log.Text();
    }
}

TEST_F(PoolWithSOTest, ParkedObjectsThatNoLongerExistArePassedOver) {
    PooledPickup& a = MakePickup(scene, "A");
    pool.SetInPool(&coins, a);
    scene.Destroy(a.GetGameObject());
    engine.Step(0.1f);
    PooledPickup* taken = pool.GetFromPool(&coins, RefillFor(&coins));
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(refills, 1);
    EXPECT_EQ(taken->GetGameObject().Name(), "Refilled");
}

} // namespace
} // namespace holdout
