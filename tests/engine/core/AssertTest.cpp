#include <gtest/gtest.h>

#include "engine/core/Assert.h"
#include "engine/core/Engine.h"

namespace holdout {
namespace {

// Steps the engine from inside the engine's own frame, which no caller may do.
class Restepper : public Behaviour {
public:
    void Update() override { GetGameObject().GetEngine().Step(1.0f / 60.0f); }
};

class AssertDeathTest : public ::testing::Test {
protected:
    void SetUp() override {
#ifdef NDEBUG
        GTEST_SKIP() << "invariants are checked in debug builds only";
#endif
        GTEST_FLAG_SET(death_test_style, "threadsafe");
    }
};

TEST_F(AssertDeathTest, ABrokenInvariantStopsTheProgramNamingWhereWhatAndWhy) {
    const int wheels = 3;
    EXPECT_DEATH(HOLDOUT_ASSERT(wheels == 4, "a car has four wheels"),
                 "AssertTest\\.cpp:[0-9]+: assertion failed: wheels == 4: a car has four wheels");
}

TEST_F(AssertDeathTest, AFrameSteppedFromInsideAFrameIsCaughtThoughCallbacksAreGuarded) {
    // The behaviour's Update is guarded against exceptions; an assertion is no exception and still stops.
    EXPECT_DEATH(
        {
            Engine engine;
            engine.LoadEmptyScene().CreateGameObject("Loop").AddComponent<Restepper>();
            engine.Step(1.0f / 60.0f);
        },
        "Engine::Step was called from inside a frame");
}

TEST(AssertTest, AHoldingConditionIsEvaluatedOnceInDebugAndNeverInRelease) {
    int evaluated = 0;
    HOLDOUT_ASSERT(++evaluated > 0, "counted");
#ifdef NDEBUG
    EXPECT_EQ(evaluated, 0);
#else
    EXPECT_EQ(evaluated, 1);
#endif
}

} // namespace
} // namespace holdout
