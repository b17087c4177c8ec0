/*
 * Checks the easing curves through Evaluate alone, with no engine or clock involved. Two tests
 * loop over AllEases for the rules the listed curves share: fixed ends, clamped input and a steady
 * rise, with OutBack let off the last. The third compares single points with worked values, which
 * catches a curve that has the right ends but the wrong shape. A new curve gets the shared checks
 * only once it is added to AllEases.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/tween/Ease.h"

namespace holdout {
namespace {

constexpr Ease AllEases[] = {Ease::Linear, Ease::InOutQuint, Ease::OutQuad,
                             Ease::InQuad, Ease::InOutSine,  Ease::OutBack};

TEST(EaseTest, EveryCurveStartsAtZeroEndsAtOneAndClampsItsInput) {
    for (Ease ease : AllEases) {
        SCOPED_TRACE(static_cast<int>(ease));
        EXPECT_EQ(Evaluate(ease, 0.0f), 0.0f);
        EXPECT_EQ(Evaluate(ease, 1.0f), 1.0f);
        EXPECT_EQ(Evaluate(ease, -0.5f), 0.0f);
        EXPECT_EQ(Evaluate(ease, 3.0f), 1.0f);
        // NaN compares unequal to everything, so this fails if NaN leaks through a clamp built on
        // plain comparisons.
        EXPECT_EQ(Evaluate(ease, std::nanf("")), 0.0f);
    }
}

TEST(EaseTest, CurvesRiseSteadilyExceptTheOvershootingOne) {
    float peak = 0.0f;
    for (Ease ease : AllEases) {
        SCOPED_TRACE(static_cast<int>(ease));
        float previous = 0.0f;
        for (int i = 1; i <= 1000; ++i) {
            const float v = Evaluate(ease, static_cast<float>(i) / 1000.0f);
            if (ease == Ease::OutBack) {
                peak = std::max(peak, v);
            } else {
                EXPECT_GE(v, previous - 1e-6f) << "at " << i;
                EXPECT_LE(v, 1.0f);
            }
            previous = v;
        }
    }
    EXPECT_GT(peak, 1.05f) << "OutBack should swing past the end before settling";
}

TEST(EaseTest, KnownValues) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // InOutQuint at 0.25 is 16 * 0.25^5 = 0.015625, and its mirror at 0.75 is 1 - 0.015625 =
    // 0.984375.
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3f},
        // In-out quintic: 16 t^5 on the first half, mirrored on the second.
        {Ease::InOutQuint, 0.5f, 0.5f},
        {Ease::InOutQuint, 0.25f, 0.015625f},
        {Ease::InOutQuint, 0.75f, 0.984375f},
        {Ease::InOutQuint, 0.1f, 0.00016f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::InOutSine, 0.5f, 0.5f},
        {Ease::InOutSine, 0.25f, 0.1464466f},
        {Ease::OutBack, 0.5f, 1.0876975f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-5f) << static_cast<int>(c.ease) << " at " << c.t;
    }
}

} // namespace
} // namespace holdout
