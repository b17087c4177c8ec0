#include "framework/time/SystemLocalClock.h"

#include <ctime>

namespace holdout {

LocalDateTime SystemLocalClock::Now() const {
    return At(std::chrono::system_clock::now());
}

LocalDateTime SystemLocalClock::At(std::chrono::system_clock::time_point utc) {
    return LocalDateTime::FromSystemTime(utc, UtcOffsetAt(utc));
}

std::chrono::seconds SystemLocalClock::UtcOffsetAt(std::chrono::system_clock::time_point utc) {
    // The standard library of this toolchain has no time-zone database yet; the C library's view of
    // the zone (TZ, /etc/localtime) is what the rest of the system shows the player anyway.
    const std::time_t seconds = std::chrono::system_clock::to_time_t(utc);
    std::tm local{};
    if (localtime_r(&seconds, &local) == nullptr) {
        return std::chrono::seconds(0);
    }
    return std::chrono::seconds(local.tm_gmtoff);
}

} // namespace holdout
