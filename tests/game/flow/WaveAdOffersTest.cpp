/*
 * Runs InterstitialDue over a table of plain numbers, with no engine, scene or ad provider behind
 * it.
 */
#include <gtest/gtest.h>

#include "game/flow/WaveAdOffers.h"

namespace holdout {
namespace {

struct DueCase {
    const char* name;
    int viewWaveID;
    int firstInterstitialWave;
    int timeFromLastInterstitial;
    int interCooldown;
    bool due;
};

TEST(WaveAdOffers, AnInterstitialIsDueAfterTheLessonWavesOnceTheCooldownIsOver) {
    // Both limits are strict: with a first wave of 3, wave 3 is refused and 4 passes; with a
    // cooldown of 30, a reading of 30 is refused and 31 passes. A reading of 0 fails even a
    // cooldown of 0.
    const DueCase cases[] = {
        {"first stage, last lesson wave", 3, 3, 100, 0, false},
        {"first stage, first wave after the lesson", 4, 3, 100, 0, true},
        {"later stage, first wave", 1, 0, 1, 0, true},
        {"cooldown just reached", 5, 0, 30, 30, false},
        {"cooldown just passed", 5, 0, 31, 30, true},
        {"reset this very moment", 5, 0, 0, 0, false},
    };
    for (const DueCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(WaveAdOffers::InterstitialDue(c.viewWaveID, c.firstInterstitialWave, c.timeFromLastInterstitial,
                                                c.interCooldown),
                  c.due);
    }
}

} // namespace
} // namespace holdout
