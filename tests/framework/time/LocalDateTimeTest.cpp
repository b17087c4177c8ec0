/*
 * Checks LocalDateTime, a local date and time held as a count of ticks since the start of year 1,
 * and SystemLocalClock, which derives one from the system time. The first tests convert civil
 * fields to ticks and back, shift moments and apply fixed zone offsets, so their results do not
 * depend on the machine. The clock tests use the machine's own zone and compare with the C library
 * or with neighbouring readings.
 */
#include <chrono>
#include <cstdint>
#include <ctime>

#include <gtest/gtest.h>

#include "framework/time/LocalDateTime.h"
#include "framework/time/SystemLocalClock.h"

namespace holdout {
namespace {

using namespace std::chrono_literals;

// One tick is 100 nanoseconds, so a second is 10,000,000 ticks and a day 86,400 times that, the
// 864'000'000'000 of the second row. The Unix epoch lies 719,162 such days after the first row.
struct CivilCase {
    int year, month, day, hour, minute, second;
    std::int64_t ticks;
};

// Tick counts as saves from earlier builds hold them.
constexpr CivilCase KnownDates[] = {
    {1, 1, 1, 0, 0, 0, 0},
    {1, 1, 2, 0, 0, 0, 864'000'000'000},
    {1969, 12, 31, 23, 59, 59, 621'355'967'990'000'000},
    {1970, 1, 1, 0, 0, 0, 621'355'968'000'000'000},
    {2000, 1, 1, 0, 0, 0, 630'822'816'000'000'000},
    {2024, 2, 29, 12, 34, 56, 638'448'068'960'000'000},
    {9999, 12, 31, 23, 59, 59, 3'155'378'975'990'000'000},
};

TEST(LocalDateTimeTest, KnownDatesHaveTheirTickCountAndReadBack) {
    for (const CivilCase& c : KnownDates) {
        SCOPED_TRACE(testing::Message() << c.year << "-" << c.month << "-" << c.day << " " << c.hour << ":" << c.minute
                                        << ":" << c.second);
        const LocalDateTime at = LocalDateTime::FromCivil(c.year, c.month, c.day, c.hour, c.minute, c.second);
        EXPECT_EQ(at.TicksSinceYearOne(), c.ticks);

        // Reads back from the table's number and not from at, so that errors in the two
        // conversions cannot cancel out.
        const LocalDateTime back = LocalDateTime::FromTicks(c.ticks);
        EXPECT_EQ(back.Year(), c.year);
        EXPECT_EQ(back.Month(), c.month);
        EXPECT_EQ(back.Day(), c.day);
        EXPECT_EQ(back.Hour(), c.hour);
        EXPECT_EQ(back.Minute(), c.minute);
        EXPECT_EQ(back.Second(), c.second);
    }
}

TEST(LocalDateTimeTest, FieldsIgnoreTheFractionOfASecond) {
    // This is one tick short of midnight. Fields that rounded instead of truncating would already
    // show 1 January; the single tick added below carries through each field up to the year.
    const LocalDateTime justBeforeMidnight = LocalDateTime::FromCivil(2024, 12, 31, 23, 59, 59) + Ticks(9'999'999);
    EXPECT_EQ(justBeforeMidnight.Day(), 31);
    EXPECT_EQ(justBeforeMidnight.Second(), 59);
    const LocalDateTime midnight = justBeforeMidnight + Ticks(1);
    EXPECT_EQ(midnight.Year(), 2025);
    EXPECT_EQ(midnight.Month(), 1);
    EXPECT_EQ(midnight.Day(), 1);
    EXPECT_EQ(midnight.Hour(), 0);
}

TEST(LocalDateTimeTest, SystemTimeIsShiftedByTheZoneOffset) {
    const auto utc = std::chrono::sys_days{std::chrono::year(2024) / 3 / 10} + 23h + 30min + 250ms;
    struct Case {
        std::chrono::seconds offset;
        LocalDateTime expected;
    };
    // The offset is added to UTC: 23:30 plus 5h 45min is 29:15, which is 05:15 on the next day.
    // The 250 ms must come through unchanged.
    const Case cases[] = {
        {0s, LocalDateTime::FromCivil(2024, 3, 10, 23, 30, 0) + 250ms},
        // East of Greenwich the local date is already the next day.
        {2h, LocalDateTime::FromCivil(2024, 3, 11, 1, 30, 0) + 250ms},
        {-5h, LocalDateTime::FromCivil(2024, 3, 10, 18, 30, 0) + 250ms},
        {5h + 45min, LocalDateTime::FromCivil(2024, 3, 11, 5, 15, 0) + 250ms},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offset.count());
        EXPECT_EQ(LocalDateTime::FromSystemTime(utc, c.offset), c.expected);
    }
}

TEST(LocalDateTimeTest, DifferenceAndShiftAreInTicks) {
    const LocalDateTime start = LocalDateTime::FromCivil(2024, 3, 10, 22, 0, 0);
    EXPECT_EQ(start + 30h, LocalDateTime::FromCivil(2024, 3, 12, 4, 0, 0));
    EXPECT_EQ(LocalDateTime::FromCivil(2024, 3, 12, 4, 0, 0) - start, Ticks(30h));
    EXPECT_EQ(start - Ticks(1), LocalDateTime::FromCivil(2024, 3, 10, 21, 59, 59) + Ticks(9'999'999));
}

// The device clock agrees with the C library's own local breakdown, whatever zone the machine is in.
TEST(SystemLocalClockTest, AgreesWithTheCLibraryLocalTime) {
    const std::chrono::sys_seconds base = std::chrono::sys_days{std::chrono::year(2024) / 1 / 15};
    // Winter, summer (daylight saving where the zone has it) and the first second of the Unix epoch.
    for (const std::chrono::sys_seconds instant :
         {base, base + 24h * 180 + 13h + 7min + 9s, std::chrono::sys_seconds{1s}}) {
        const auto utc = std::chrono::system_clock::time_point(instant);
        const std::time_t seconds = std::chrono::system_clock::to_time_t(utc);
        std::tm expected{};
        // Stops the test on failure, because the zeroed expected would make the field comparisons
        // below meaningless.
        ASSERT_NE(localtime_r(&seconds, &expected), nullptr);
        const LocalDateTime local = SystemLocalClock::At(utc);
        // std::tm counts years from 1900 and months from 0, so 2024 is stored as 124 and July as
        // 6.
        EXPECT_EQ(local.Year(), expected.tm_year + 1900);
        EXPECT_EQ(local.Month(), expected.tm_mon + 1);
        EXPECT_EQ(local.Day(), expected.tm_mday);
        EXPECT_EQ(local.Hour(), expected.tm_hour);
        EXPECT_EQ(local.Minute(), expected.tm_min);
        EXPECT_EQ(local.Second(), expected.tm_sec);
    }
}

TEST(SystemLocalClockTest, NowLiesBetweenTwoReadingsTakenAroundIt) {
    const LocalDateTime before = SystemLocalClock::At(std::chrono::system_clock::now());
    const LocalDateTime now = SystemLocalClock().Now();
    const LocalDateTime after = SystemLocalClock::At(std::chrono::system_clock::now());
    // Equality is allowed because successive readings can fall on the same tick. The order holds
    // only while the system clock and zone offset are not set back during the test.
    EXPECT_LE(before, now);
    EXPECT_LE(now, after);
}

} // namespace
} // namespace holdout
