/*
 * Checks three engine services on their own, without an engine or scene: seeded random numbers,
 * conversion between Euler angles and quaternions, and the logging of a caught exception. Each
 * test compares results through properties that hold whatever the internal representation, such as
 * two generators agreeing or two rotations being equal.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/RandomService.h"
#include "tests/support/LogCapture.h"

namespace holdout {
namespace {

TEST(RandomServiceTest, TheSameSeedRepeatsAndRangesStayInBounds) {
    RandomService a(42);
    RandomService b(42);
    RandomService c(43);
    bool differs = false;
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int x = a.Range(1, 5);
        EXPECT_EQ(x, b.Range(1, 5));
        differs = differs || x != c.Range(1, 5);
        ASSERT_GE(x, 1);
        ASSERT_LT(x, 5) << "the upper bound is exclusive";
        seen.insert(x);
        const float f = a.Range(-2.0f, 3.0f);
        // The result is dropped on purpose: a draws an int and a float each round, so b must do
        // the same or its next int would come from a different point in the sequence.
        b.Range(-2.0f, 3.0f);
        ASSERT_GE(f, -2.0f);
        ASSERT_LE(f, 3.0f);
    }
    EXPECT_TRUE(differs);
    EXPECT_EQ(seen, (std::set<int>{1, 2, 3, 4}));
    EXPECT_EQ(a.Range(7, 7), 7) << "an empty range gives its minimum";
    a.Reseed(42);
    RandomService fresh(42);
    EXPECT_EQ(a.NextU64(), fresh.NextU64());
}

TEST(MathTest, EulerAnglesRoundTripAndMatchTheAuthoringFrame) {
    const Vec3 cases[] = {{0, 0, 0}, {30, 0, 0}, {0, 90, 0}, {0, 0, 45}, {10, 200, 30}, {80, 15, 300}};
    for (const Vec3& euler : cases) {
        const Vec3 back = math::ToEuler(math::FromEuler(euler));
        const Quat q1 = math::FromEuler(euler);
        const Quat q2 = math::FromEuler(back);
        // Compares rotations, not angles, because different Euler triples can describe the same
        // rotation. The absolute value is needed since q and -q are also the same rotation, with a
        // dot product of -1.
        EXPECT_NEAR(std::abs(glm::dot(q1, q2)), 1.0f, 1e-4f) << euler.x << "," << euler.y << "," << euler.z;
    }
    // A quarter turn about y takes forward to the right; a positive pitch tips forward downwards.
    const Vec3 yawed = math::FromEuler({0, 90, 0}) * math::Forward;
    EXPECT_NEAR(yawed.x, 1.0f, 1e-5f);
    const Vec3 pitched = math::FromEuler({30, 0, 0}) * math::Forward;
    EXPECT_LT(pitched.y, 0.0f);
    const Vec3 look = math::LookRotation({1, 0, 1}) * math::Forward;
    // The direction lies midway between x and z, so the turned forward vector must have equal x
    // and z parts.
    EXPECT_NEAR(look.x, look.z, 1e-5f);
}

TEST(LogTest, ACaughtFailureIsLoggedWithItsMessageAndAStackTrace) {
    testing::LogCapture capture;
    try {
        throw std::runtime_error("the fence fell over");
    } catch (...) {
        Log::Exception("test handler", std::current_exception());
    }
    const std::string text = capture.Text();
    EXPECT_NE(text.find("error: test handler: the fence fell over"), std::string::npos) << text;
    EXPECT_NE(text.find("  at "), std::string::npos) << "a stack trace follows the message";
}

} // namespace
} // namespace holdout
