#pragma once

#include <string>

#include "engine/content/TypeBuilderFwd.h"
#include "framework/di/InjectedMono.h"

namespace holdout {

// The free loot box's clock, a service on the system object. It remembers the local day of the month,
// hour, minute and second at which the last free box was taken, and from them how long the next one
// has to wait. Only the day of the month is kept, so across a change of month the elapsed time comes
// out negative and the box is offered again early; saves written so far depend on that layout.
//
// The current time comes from the engine's local clock (ILocalClock::Of), which tests replace.
class TimeManager : public InjectedMono {
    HOLDOUT_INJECTED(TimeManager, InjectedMono)

public:
    // The design fixes the free box's cooldown at a day.
    static constexpr int CooldownSeconds = 86'400;
    // What RemainingTimeInSeconds answers before any free box was taken: past the cooldown.
    static constexpr int NeverTakenSeconds = CooldownSeconds + 1;

    static void Describe(TypeBuilder<TimeManager>& /*t*/) {}

    int LastOpenDay() const;
    void SetLastOpenDay(int day);
    int LastOpenHour() const;
    void SetLastOpenHour(int hour);
    int LastOpenMinutes() const;
    void SetLastOpenMinutes(int minutes);
    int LastOpenSeconds() const;
    void SetLastOpenSeconds(int seconds);

    // Remembers now as the moment the free box was taken.
    void SaveCurrentTime();
    // Seconds until the free box is offered again: NeverTakenSeconds when all four keys are 0, else the
    // cooldown minus the time elapsed since the remembered moment (may be negative, or above the
    // cooldown when the clock went back).
    int RemainingTimeInSeconds() const;
    // The remaining time as hours and two-digit minutes, "23:59"; a negative part keeps its sign
    // before its digits ("0:-01").
    std::string RemainingTimeInString() const;
    // The free box waits while the remaining time is strictly between 0 and the cooldown.
    bool IsInCooldown() const;
};

} // namespace holdout
