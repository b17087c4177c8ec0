/*
 * Converts between calendar dates, system time and the single tick count that a reading holds.
 * Both factories work relative to the Unix epoch and add UnixEpochTicks at the end; the accessors
 * subtract it again and split the rest into a day number and the ticks into that day. Year, month
 * and day come from the first part, hour, minute and second from the second.
 */
#include "framework/time/LocalDateTime.h"

#include <limits>

namespace holdout {
namespace {

constexpr std::int64_t TicksPerSecond = Ticks::period::den;
constexpr std::int64_t TicksPerDay = 86'400 * TicksPerSecond;

// Floor division, so instants before the Unix epoch land on the day they belong to.
constexpr std::int64_t FloorDiv(std::int64_t value, std::int64_t divisor) {
    const std::int64_t quotient = value / divisor;
    // C++ division truncates toward zero, so one tick before the epoch would give day 0; the
    // correction makes it -1, which is 31 December 1969.
    return (value % divisor != 0 && value < 0) ? quotient - 1 : quotient;
}

std::chrono::year_month_day CivilDate(std::chrono::sys_days date) {
    return std::chrono::year_month_day(date);
}

} // namespace

Ticks LocalDateTime::SaturatingDifference(std::int64_t later, std::int64_t earlier) {
    std::int64_t difference = 0;
    if (__builtin_sub_overflow(later, earlier, &difference)) {
        // A difference overflows only when the signs differ, so the sign of `earlier` alone tells
        // the direction: subtracting a negative value ran past the maximum, subtracting a positive
        // one past the minimum.
        return Ticks(earlier < 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min());
    }
    return Ticks(difference);
}

LocalDateTime LocalDateTime::FromCivil(int year, int month, int day, int hour, int minute, int second) {
    const std::chrono::sys_days date{std::chrono::year(year) / std::chrono::month(static_cast<unsigned>(month)) /
                                     std::chrono::day(static_cast<unsigned>(day))};
    const std::int64_t days = date.time_since_epoch().count();
    // A plain sum, so hour 24 gives midnight of the next day.
    const std::int64_t seconds = days * 86'400 + std::int64_t{hour} * 3'600 + std::int64_t{minute} * 60 + second;
    return LocalDateTime(UnixEpochTicks + seconds * TicksPerSecond);
}

LocalDateTime LocalDateTime::FromSystemTime(std::chrono::system_clock::time_point utc, std::chrono::seconds utcOffset) {
    const auto sinceEpoch = std::chrono::floor<Ticks>(utc.time_since_epoch());
    return LocalDateTime(UnixEpochTicks + sinceEpoch.count() + Ticks(utcOffset).count());
}

std::chrono::sys_days LocalDateTime::Date() const {
    const std::int64_t days = FloorDiv(_ticks - UnixEpochTicks, TicksPerDay);
    return std::chrono::sys_days(std::chrono::days(days));
}

std::int64_t LocalDateTime::TicksIntoDay() const {
    const std::int64_t sinceEpoch = _ticks - UnixEpochTicks;
    // Stays within 0 and TicksPerDay - 1 even before the epoch: -1 gives -1 + TicksPerDay, which
    // reads as 23:59:59.
    return sinceEpoch - FloorDiv(sinceEpoch, TicksPerDay) * TicksPerDay;
}

int LocalDateTime::Year() const {
    return static_cast<int>(CivilDate(Date()).year());
}

int LocalDateTime::Month() const {
    return static_cast<int>(static_cast<unsigned>(CivilDate(Date()).month()));
}

int LocalDateTime::Day() const {
    return static_cast<int>(static_cast<unsigned>(CivilDate(Date()).day()));
}

int LocalDateTime::Hour() const {
    return static_cast<int>(TicksIntoDay() / (3'600 * TicksPerSecond));
}

int LocalDateTime::Minute() const {
    return static_cast<int>(TicksIntoDay() / (60 * TicksPerSecond) % 60);
}

int LocalDateTime::Second() const {
    return static_cast<int>(TicksIntoDay() / TicksPerSecond % 60);
}

} // namespace holdout
