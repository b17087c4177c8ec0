/*
 * Feeds a frame meter made-up frame times and checks its one-second windows and its totals.
 */
#include <gtest/gtest.h>

#include "app/FrameRateMeter.h"

namespace holdout {
namespace {

constexpr double Target = 1.0 / 60.0;

TEST(FrameRateMeter, ReportsEachFilledWindowOnceAndTheWholeRunAtTheEnd) {
    FrameRateMeter meter(Target, 1.0);
    for (int i = 0; i < 59; ++i) {
        meter.AddFrame(Target);
    }
    EXPECT_FALSE(meter.TakeWindow().has_value()) << "the first second is not over yet";
    // The sixtieth frame completes the second. Rounding may leave the sum slightly off 1.0, yet
    // the window must close here.
    meter.AddFrame(Target);
    const auto first = meter.TakeWindow();
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->frames, 60);
    EXPECT_NEAR(first->fps, 60.0, 1e-6);
    EXPECT_EQ(first->longFrames, 0);
    EXPECT_FALSE(meter.TakeWindow().has_value()) << "a window is reported once";

    // A hitch of a tenth of a second and a bit in the next second: fewer frames, one long one, the worst it.
    meter.AddFrame(0.105);
    // 0.105 plus 54 sixtieths is 1.005 seconds, so the last of these frames fills the window; 53
    // would reach only about 0.988.
    for (int i = 0; i < 54; ++i) {
        meter.AddFrame(Target);
    }
    const auto second = meter.TakeWindow();
    ASSERT_TRUE(second.has_value());
    EXPECT_EQ(second->frames, 55);
    EXPECT_EQ(second->longFrames, 1);
    EXPECT_NEAR(second->worstMs, 105.0, 1e-6);
    EXPECT_NEAR(second->slowPercentileMs, Target * 1000.0, 1e-6) << "one frame in 55 is not one in a hundred";

    const FrameRateMeter::Report total = meter.Total();
    EXPECT_EQ(total.frames, 115);
    // 60 frames from the first window and 54 from the second make the 114 normal ones.
    EXPECT_NEAR(total.seconds, 114 * Target + 0.105, 1e-9);
    EXPECT_EQ(total.longFrames, 1);
}

TEST(FrameRateMeter, AnEmptyRunReportsNothing) {
    const FrameRateMeter meter(Target, 5.0);
    const FrameRateMeter::Report total = meter.Total();
    EXPECT_EQ(total.frames, 0);
    // The rate must be a plain zero, not the result of dividing by no time.
    EXPECT_EQ(total.fps, 0.0);
}

} // namespace
} // namespace holdout
