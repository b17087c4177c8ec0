#pragma once

#include <cstdint>

#include "framework/time/LocalDateTime.h"

namespace holdout {

class SavableAPI;

// Counts calendar-free days: how many 24-hour spans, to the nearest whole, lie between a moment kept
// in the save store and now. The store must outlive the detector.
class DailyDetector {
public:
    DailyDetector(SavableAPI& savable, std::uint16_t saveId) : _savable(savable), _saveId(saveId) {}

    // Whole days since the stored moment, rounded to the nearest (a half goes to the even neighbour);
    // 0 when nothing is stored yet. Negative when the clock was set back before the stored moment.
    int GetCurrentDay(LocalDateTime now);
    void SetCurrentDay(LocalDateTime now);

    // The rounding used above, for a number of days that is not whole.
    static int RoundHalfToEven(double days);

private:
    SavableAPI& _savable;
    std::uint16_t _saveId;
};

} // namespace holdout
