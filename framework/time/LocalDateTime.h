#pragma once

#include <chrono>
#include <compare>
#include <cstdint>
#include <ratio>

namespace holdout {

// One tick is 100 nanoseconds, the unit the time stores keep.
using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;

// A wall-clock reading in local time, kept as the count of 100-nanosecond ticks since midnight at the
// start of 1 January of year 1 (proleptic Gregorian calendar). That count is what the stores persist,
// so it must stay compatible with saves written by earlier builds: do not change the epoch or unit.
//
// Local time has no zone attached: two readings an hour apart across a daylight-saving change may
// differ by zero or two hours. The detectors built on it accept that, as they always have.
class LocalDateTime {
public:
    // Ticks from year 1 to the Unix epoch (1970-01-01 00:00:00).
    static constexpr std::int64_t UnixEpochTicks = 621'355'968'000'000'000;

    constexpr LocalDateTime() = default;
    static constexpr LocalDateTime FromTicks(std::int64_t ticks) { return LocalDateTime(ticks); }
    // A calendar date and time of day; month and day count from 1.
    static LocalDateTime FromCivil(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
    // The local reading of a UTC instant in a zone that is `utcOffset` ahead of UTC at that instant.
    static LocalDateTime FromSystemTime(std::chrono::system_clock::time_point utc, std::chrono::seconds utcOffset);

    constexpr std::int64_t TicksSinceYearOne() const { return _ticks; }

    // `later - earlier` for raw tick counts read back from a store, which a damaged file may fill with
    // anything: the result saturates instead of overflowing.
    static Ticks SaturatingDifference(std::int64_t later, std::int64_t earlier);

    int Year() const;
    int Month() const;
    // Day of the month, from 1.
    int Day() const;
    int Hour() const;
    int Minute() const;
    int Second() const;

    friend constexpr LocalDateTime operator+(LocalDateTime at, Ticks span) {
        return LocalDateTime(at._ticks + span.count());
    }
    friend constexpr LocalDateTime operator-(LocalDateTime at, Ticks span) {
        return LocalDateTime(at._ticks - span.count());
    }
    friend constexpr Ticks operator-(LocalDateTime later, LocalDateTime earlier) {
        return Ticks(later._ticks - earlier._ticks);
    }
    friend constexpr auto operator<=>(LocalDateTime, LocalDateTime) = default;

private:
    constexpr explicit LocalDateTime(std::int64_t ticks) : _ticks(ticks) {}

    // Whole days since the Unix epoch and the ticks into that day.
    std::chrono::sys_days Date() const;
    std::int64_t TicksIntoDay() const;

    std::int64_t _ticks = 0;
};

} // namespace holdout
