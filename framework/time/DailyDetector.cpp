/*
 * Measures the time between a moment kept in the save store and now as a rounded number of days.
 * SetCurrentDay writes the moment that later GetCurrentDay calls measure from.
 */
#include "framework/time/DailyDetector.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>

#include "framework/save/SavableAPI.h"

namespace holdout {

int DailyDetector::GetCurrentDay(LocalDateTime now) {
    // The fallback is the current moment itself, so an empty store gives a difference of zero.
    const std::int64_t last = _savable.GetLong(_saveId, now.TicksSinceYearOne());
    const Ticks elapsed = LocalDateTime::SaturatingDifference(now.TicksSinceYearOne(), last);
    return RoundHalfToEven(std::chrono::duration<double, std::chrono::days::period>(elapsed).count());
}

void DailyDetector::SetCurrentDay(LocalDateTime now) {
    _savable.SaveLong(_saveId, now.TicksSinceYearOne());
}

int DailyDetector::RoundHalfToEven(double days) {
    // Spelled out rather than left to the floating-point environment's current rounding mode.
    const double below = std::floor(days);
    const double fraction = days - below;
    double rounded = below;
    // With 2.5 the lower neighbour 2 is even and stays; 3.5 goes up to 4, and -0.5 goes up from -1
    // to 0.
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(below, 2.0) != 0.0)) {
        rounded = below + 1.0;
    }
    // Clamped first, because converting a double outside int's range is undefined.
    return static_cast<int>(std::clamp(rounded, static_cast<double>(std::numeric_limits<int>::min()),
                                       static_cast<double>(std::numeric_limits<int>::max())));
}

} // namespace holdout
