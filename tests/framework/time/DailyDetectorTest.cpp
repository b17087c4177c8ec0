/*
 * Checks that DailyDetector counts the days since a moment kept in a SavableAPI store.
 * SetCurrentDay saves the moment, and GetCurrentDay measures a given time against it without
 * moving it. The count comes from elapsed time rounded to whole days, not from calendar dates, so
 * crossing midnight alone adds nothing.
 */
#include <chrono>
#include <cstdint>
#include <limits>
#include <memory>

#include <gtest/gtest.h>

#include "framework/save/SavableAPI.h"
#include "framework/time/DailyDetector.h"
#include "tests/framework/save/MemoryFile.h"

namespace holdout {
namespace {

using namespace std::chrono_literals;

constexpr std::uint16_t Key = 9;

// The detector is built on *store, so it is declared after the store and destroyed before it. A
// test that replaces the store must build a new detector too.
class DailyDetectorTest : public ::testing::Test {
protected:
    std::shared_ptr<test::MemoryFile> file = std::make_shared<test::MemoryFile>();
    std::unique_ptr<SavableAPI> store = SavableAPI::Open({"/saves/daily.bin"}, file, std::chrono::hours(1)).Store;
    DailyDetector detector{*store, Key};
    LocalDateTime taken = LocalDateTime::FromCivil(2024, 3, 10, 22, 0, 0);
};

TEST_F(DailyDetectorTest, AnAbsentMomentIsDayZero) {
    EXPECT_EQ(detector.GetCurrentDay(taken), 0);
    EXPECT_EQ(store->SavedTimes(), 0u) << "asking is not a change";
}

TEST_F(DailyDetectorTest, CountsElapsedDaysRoundedToTheNearestWithHalvesToEven) {
    struct Case {
        const char* what;
        Ticks elapsed;
        int days;
    };
    // In days, 12h is 0.5 and gives 0, 36h is 1.5 and gives 2, 60h is 2.5 and gives 2, and 84h is
    // 3.5 and gives 4.
    const Case cases[] = {
        {"the same moment", Ticks(0), 0},
        {"across midnight, two hours on", 2h, 0},
        {"just under half a day", Ticks(12h) - Ticks(1), 0},
        {"half a day", 12h, 0},
        {"just over half a day", Ticks(12h) + Ticks(1), 1},
        {"30 hours", 30h, 1},
        {"a day and a half", 36h, 2},
        {"two days and a half", 60h, 2},
        {"three days and a half", 84h, 4},
        {"five days missed", 24h * 5 + 3h, 5},
        {"the clock set back a day and a half", -Ticks(36h), -2},
        {"the clock set back half a day", -Ticks(12h), 0},
    };
    detector.SetCurrentDay(taken);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(detector.GetCurrentDay(taken + c.elapsed), c.days);
    }
}

TEST_F(DailyDetectorTest, SettingTheDayRestartsTheCountAndSurvivesARestart) {
    detector.SetCurrentDay(taken);
    const LocalDateTime later = taken + 24h * 3;
    ASSERT_EQ(detector.GetCurrentDay(later), 3);
    detector.SetCurrentDay(later);
    EXPECT_EQ(detector.GetCurrentDay(later + 1h), 0);

    store->Dispose();
    store = SavableAPI::Open({"/saves/daily.bin"}, file, std::chrono::hours(1)).Store;
    ASSERT_TRUE(store);
    DailyDetector reopened(*store, Key);
    // 25 hours after later is 1.04 days, so 1. Had the first moment survived instead, 97 hours
    // would give 4.
    EXPECT_EQ(reopened.GetCurrentDay(later + 25h), 1);
}

TEST_F(DailyDetectorTest, ADamagedStoredMomentGivesAHugeCountInsteadOfOverflowing) {
    // The minimum is about -9.2e18 ticks; subtracting it from the roughly 6.4e17 ticks of taken
    // exceeds a signed 64-bit integer, and a wrapped result would be negative.
    store->SaveLong(Key, std::numeric_limits<std::int64_t>::min());
    EXPECT_GT(detector.GetCurrentDay(taken), 3'650'000) << "further back than year 1";
}

// The last case is far beyond int and has to stop at its maximum.
TEST(DailyDetectorRoundingTest, HalvesGoToTheEvenNeighbourOnBothSidesOfZero) {
    const struct {
        double days;
        int rounded;
    } cases[] = {{0.5, 0},  {1.5, 2},    {2.5, 2},
                 {-0.5, 0}, {-1.5, -2},  {-2.5, -2},
                 {1.49, 1}, {-1.51, -2}, {1e12, std::numeric_limits<int>::max()}};
    for (const auto& c : cases) {
        EXPECT_EQ(DailyDetector::RoundHalfToEven(c.days), c.rounded) << c.days;
    }
}

} // namespace
} // namespace holdout
