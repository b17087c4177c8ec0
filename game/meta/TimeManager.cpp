/*
 * Stores the moment a free box was taken as four integers in the preference store and turns them
 * into a remaining wait. SaveCurrentTime writes the four keys; RemainingTimeInSeconds reads them
 * back and compares them with the local clock. The text and the cooldown test both derive from
 * that one number, so they follow the same rules. Nothing is cached here, so each question reads
 * the store again.
 */
#include "game/meta/TimeManager.h"

#include <cstdlib>
#include <limits>

#include <fmt/format.h>

#include "engine/content/TypeBuilder.h"
#include "engine/core/Engine.h"
#include "engine/prefs/IPreferenceStore.h"
#include "framework/time/ILocalClock.h"
#include "game/base/PrefsKeys.h"

namespace holdout {
namespace {

// Two digits at least, with the sign in front of them: -1 is "-01".
std::string TwoDigits(int value) {
    // The sign is printed apart because the width of 2 would count it: -1 would come out as "-1".
    return fmt::format("{}{:02}", value < 0 ? "-" : "", std::abs(value));
}

} // namespace

int TimeManager::LastOpenDay() const {
    return PrefsKeys::GetInt(GetEngine().GetPreferences(), PrefsKeys::FreeBoxDay);
}

void TimeManager::SetLastOpenDay(int day) {
    PrefsKeys::SetInt(GetEngine().GetPreferences(), PrefsKeys::FreeBoxDay, day);
}

int TimeManager::LastOpenHour() const {
    return PrefsKeys::GetInt(GetEngine().GetPreferences(), PrefsKeys::FreeBoxHour);
}

void TimeManager::SetLastOpenHour(int hour) {
    PrefsKeys::SetInt(GetEngine().GetPreferences(), PrefsKeys::FreeBoxHour, hour);
}

int TimeManager::LastOpenMinutes() const {
    return PrefsKeys::GetInt(GetEngine().GetPreferences(), PrefsKeys::FreeBoxMinutes);
}

void TimeManager::SetLastOpenMinutes(int minutes) {
    PrefsKeys::SetInt(GetEngine().GetPreferences(), PrefsKeys::FreeBoxMinutes, minutes);
}

int TimeManager::LastOpenSeconds() const {
    return PrefsKeys::GetInt(GetEngine().GetPreferences(), PrefsKeys::FreeBoxSeconds);
}

void TimeManager::SetLastOpenSeconds(int seconds) {
    PrefsKeys::SetInt(GetEngine().GetPreferences(), PrefsKeys::FreeBoxSeconds, seconds);
}

void TimeManager::SaveCurrentTime() {
    // The clock is read once, so the four parts belong to the same moment even when a minute or
    // day turns over between the writes.
    const LocalDateTime now = ILocalClock::Of(GetEngine()).Now();
    SetLastOpenDay(now.Day());
    SetLastOpenHour(now.Hour());
    SetLastOpenMinutes(now.Minute());
    SetLastOpenSeconds(now.Second());
}

int TimeManager::RemainingTimeInSeconds() const {
    const int day = LastOpenDay();
    const int hour = LastOpenHour();
    const int minutes = LastOpenMinutes();
    const int seconds = LastOpenSeconds();
    // A calendar day is at least 1, so a moment saved at midnight, with hour, minute and second 0,
    // is not taken for this case.
    if (day == 0 && hour == 0 && minutes == 0 && seconds == 0) {
        return NeverTakenSeconds;
    }
    const LocalDateTime now = ILocalClock::Of(GetEngine()).Now();
    // In 64 bits: the keys may hold anything a damaged store gives back.
    const long long elapsed =
        (static_cast<long long>(now.Day()) - day) * 86'400 + (static_cast<long long>(now.Hour()) - hour) * 3'600 +
        (static_cast<long long>(now.Minute()) - minutes) * 60 + (static_cast<long long>(now.Second()) - seconds);
    // Saved on day 5 at 10:00:00 and asked on day 6 at 09:00:00, elapsed is 86,400 - 3,600 =
    // 82,800 and 3,600 seconds remain.
    const long long remaining = CooldownSeconds - elapsed;
    if (remaining > std::numeric_limits<int>::max()) {
        return std::numeric_limits<int>::max();
    }
    if (remaining < std::numeric_limits<int>::min()) {
        return std::numeric_limits<int>::min();
    }
    return static_cast<int>(remaining);
}

std::string TimeManager::RemainingTimeInString() const {
    const int remaining = RemainingTimeInSeconds();
    // Leftover seconds are cut off: 5,025 gives "1:23", and 45 gives "0:00" while the cooldown
    // still runs.
    return fmt::format("{}:{}", remaining / 3'600, TwoDigits(remaining % 3'600 / 60));
}

bool TimeManager::IsInCooldown() const {
    const int remaining = RemainingTimeInSeconds();
    // The upper bound turns away NeverTakenSeconds, which is one above the cooldown.
    return remaining > 0 && remaining < CooldownSeconds;
}

} // namespace holdout
