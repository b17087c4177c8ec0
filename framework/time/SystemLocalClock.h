#pragma once

#include <chrono>

#include "framework/time/ILocalClock.h"

namespace holdout {

// The device's clock in its current time zone, daylight saving included.
class SystemLocalClock final : public ILocalClock {
public:
    LocalDateTime Now() const override;

    // The local reading of a UTC instant, with the zone's offset at that instant.
    static LocalDateTime At(std::chrono::system_clock::time_point utc);
    // How far local time is ahead of UTC at that instant (negative west of Greenwich).
    static std::chrono::seconds UtcOffsetAt(std::chrono::system_clock::time_point utc);
};

} // namespace holdout
