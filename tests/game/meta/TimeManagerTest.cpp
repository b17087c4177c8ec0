/*
 * Checks the free-box cooldown of TimeManager with a clock the tests set by hand. Saving stores
 * day of month, hour, minutes and seconds under four integer keys; the remaining time is then
 * worked out from those keys and the clock, and the cooldown flag and the text follow from it. The
 * last test covers how an engine comes by its clock.
 */
#include <chrono>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "framework/time/ILocalClock.h"
#include "framework/time/SystemLocalClock.h"
#include "game/meta/TimeManager.h"
#include "tests/framework/time/TestClock.h"

namespace holdout {
namespace {

using namespace std::chrono_literals;

class TimeManagerTest : public ::testing::Test {
protected:
    // This body runs after the member initialisers, so the store goes in when the TimeManager
    // already exists. The tests rely on it using the engine's current store.
    TimeManagerTest() { engine.SetPreferences(std::make_unique<MemoryPreferenceStore>()); }
    IPreferenceStore& saves() { return engine.GetPreferences(); }

    Engine engine;
    // Declaration order matters from here: the initialisers below need the engine and the scene to
    // be built already.
    Scene& scene = engine.LoadEmptyScene();
    test::TestClock& clock = engine.AddSystem(std::make_unique<test::TestClock>(), {});
    TimeManager& timeManager = scene.CreateGameObject("System").AddComponent<TimeManager>();
};

TEST_F(TimeManagerTest, ANeverTakenFreeBoxIsAvailable) {
    EXPECT_EQ(timeManager.RemainingTimeInSeconds(), TimeManager::NeverTakenSeconds);
    EXPECT_FALSE(timeManager.IsInCooldown());
    EXPECT_EQ(timeManager.RemainingTimeInString(), "24:00");
    EXPECT_TRUE(saves().AllEntries().empty()) << "asking writes nothing";
}

TEST_F(TimeManagerTest, SavingRemembersTheLocalDayOfMonthAndTimeOfDay) {
    // The 900 ms are dropped, not rounded: the saved second is 42.
    clock.Set(LocalDateTime::FromCivil(2024, 7, 23, 18, 5, 42) + 900ms);
    timeManager.SaveCurrentTime();
    EXPECT_EQ(saves().GetInt("Day"), 23);
    EXPECT_EQ(saves().GetInt("Hour"), 18);
    EXPECT_EQ(saves().GetInt("Minutes"), 5);
    EXPECT_EQ(saves().GetInt("Seconds"), 42);
    EXPECT_EQ(timeManager.LastOpenDay(), 23);
    EXPECT_EQ(timeManager.LastOpenHour(), 18);
    EXPECT_EQ(timeManager.LastOpenMinutes(), 5);
    EXPECT_EQ(timeManager.LastOpenSeconds(), 42);
}

TEST_F(TimeManagerTest, TheCooldownRunsForADayAfterTheBoxIsTaken) {
    const struct {
        const char* what;
        Ticks since;
        int remaining;
        bool inCooldown;
        const char* text;
    } cases[] = {
        {"at the moment it is taken", 0s, 86'400, false, "24:00"},
        {"a second later", 1s, 86'399, true, "23:59"},
        {"across midnight", 3h + 30min, 73'800, true, "20:30"},
        {"a second before the day is up", 24h - 1s, 1, true, "0:00"},
        {"a day later", 24h, 0, false, "0:00"},
        {"a minute over", 24h + 1min, -60, false, "0:-01"},
        {"an hour over", 25h, -3'600, false, "-1:00"},
        {"three days later", 72h + 30min, -174'600, false, "-48:-30"},
    };
    // Late evening, so 3 h 30 min later it is 01:30 on the 11th: 86400 - 12600 leaves 73800
    // seconds, or 20:30.
    const LocalDateTime taken = LocalDateTime::FromCivil(2024, 3, 10, 22, 0, 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        clock.Set(taken);
        timeManager.SaveCurrentTime();
        clock.Advance(c.since);
        EXPECT_EQ(timeManager.RemainingTimeInSeconds(), c.remaining);
        // The cooldown holds strictly between 0 and 86400, so both ends count as available.
        EXPECT_EQ(timeManager.IsInCooldown(), c.inCooldown);
        // Hours and minutes are cut towards zero and each keeps its sign: -174600 seconds is -48
        // hours and -30 minutes.
        EXPECT_EQ(timeManager.RemainingTimeInString(), c.text);
    }
}

// Only the day of the month is remembered, so a new month looks like the past: the box is offered early.
TEST_F(TimeManagerTest, ANewMonthEndsTheCooldownEarly) {
    clock.Set(LocalDateTime::FromCivil(2024, 1, 31, 23, 0, 0));
    timeManager.SaveCurrentTime();
    clock.Advance(2h);
    ASSERT_EQ(clock.Now().Day(), 1);
    // From day 31 at 23:00 to day 1 at 01:00 counts as 30 days and 22 hours backwards. That
    // exceeds a full day, which ends the cooldown.
    EXPECT_EQ(timeManager.RemainingTimeInSeconds(), 86'400 + 30 * 86'400 + 22 * 3'600);
    EXPECT_FALSE(timeManager.IsInCooldown());
}

TEST_F(TimeManagerTest, OnlyAllFourKeysAtZeroMeanNeverTaken) {
    clock.Set(LocalDateTime::FromCivil(2024, 3, 1, 0, 0, 10));
    timeManager.SetLastOpenSeconds(0);
    // Day 1 with the other keys at zero is a real time, ten seconds before the clock, hence 86390.
    timeManager.SetLastOpenDay(1);
    EXPECT_EQ(timeManager.RemainingTimeInSeconds(), 86'390) << "taken at midnight on the first";
    timeManager.SetLastOpenDay(0);
    EXPECT_EQ(timeManager.RemainingTimeInSeconds(), TimeManager::NeverTakenSeconds);
}

TEST(LocalClockOfEngineTest, UsesTheGivenClockElseTheSystemOne) {
    Engine plain;
    const ILocalClock& first = ILocalClock::Of(plain);
    EXPECT_NE(dynamic_cast<const SystemLocalClock*>(&first), nullptr);
    EXPECT_EQ(&ILocalClock::Of(plain), &first) << "added once";

    Engine given;
    auto& clock = given.AddSystem(std::make_unique<test::TestClock>(), {});
    EXPECT_EQ(&ILocalClock::Of(given), &clock);
}

} // namespace
} // namespace holdout
