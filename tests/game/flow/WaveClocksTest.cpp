/*
 * Drives WaveClocks through a real engine in fixed quarter-second frames and checks the
 * whole-second readings. The fixture loads an empty scene, hands the clocks an owner component in
 * it and gives the engine an in-memory preference store. The tests start and stop the level, wave
 * and interstitial clocks separately, and look in the store for the progress that the wave clock
 * writes.
 */
#include <memory>

#include <gtest/gtest.h>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "game/flow/WaveClocks.h"

namespace holdout {
namespace {

// A quarter second is exact in binary, so whole seconds are whole numbers of frames.
constexpr float Frame = 0.25f;

class ClockOwner final : public Behaviour {};

class WaveClocksTest : public ::testing::Test {
protected:
    WaveClocksTest() {
        auto store = std::make_unique<MemoryPreferenceStore>();
        // The engine takes over the store in the next line, so the raw pointer must be taken
        // before the move.
        prefs = store.get();
        engine.SetPreferences(std::move(store));
    }
    void Seconds(int seconds) {
        for (int i = 0; i < seconds * 4; ++i) {
            engine.Step(Frame);
        }
    }

    // Declaration order matters: the scene comes from the engine, the owner from the scene and the
    // clocks from the owner. The constructor body runs after all of them, so the store is set
    // last.
    Engine engine;
    MemoryPreferenceStore* prefs = nullptr;
    Scene& scene = engine.LoadEmptyScene(2);
    ClockOwner& owner = scene.CreateGameObject("System").AddComponent<ClockOwner>();
    WaveClocks clocks{owner};
};

TEST_F(WaveClocksTest, TheWaveClockStartsFromZeroEachWaveAndStoresItsProgress) {
    clocks.StartLevelTimer();
    clocks.StartWaveTimer();
    Seconds(3);
    EXPECT_EQ(clocks.TimeFromWaveStarted(), 3);
    EXPECT_EQ(prefs->GetInt("lastProgressWaveTime"), 3);

    clocks.StopWaveTimer();
    Seconds(2);
    EXPECT_EQ(clocks.TimeFromWaveStarted(), 3) << "a wave's end reads as long as the wave lasted";
    EXPECT_EQ(prefs->GetInt("lastProgressWaveTime"), 3);

    clocks.StartWaveTimer();
    EXPECT_EQ(clocks.TimeFromWaveStarted(), 0);
    Seconds(1);
    EXPECT_EQ(clocks.TimeFromWaveStarted(), 1);
    EXPECT_EQ(prefs->GetInt("lastProgressWaveTime"), 1);
    // The two seconds with the wave clock stopped count here too: 3 + 2 + 1 = 6.
    EXPECT_EQ(clocks.OverallTimeFromLevelStarted(), 6) << "the level clock runs across waves";
}

TEST_F(WaveClocksTest, TheInterstitialCooldownRunsOnceAndAResetHoldsItAtZeroUntilStartedAgain) {
    // Every sub-wave asks for the cooldown; asking again while it runs must not count twice as fast.
    clocks.StartInterstitialCooldown();
    clocks.StartInterstitialCooldown();
    Seconds(2);
    EXPECT_EQ(clocks.TimeFromLastInterstitial(), 2);
    // Asked again midway, the reading must go on from 2 to 3, neither restarting nor doubling.
    clocks.StartInterstitialCooldown();
    Seconds(1);
    EXPECT_EQ(clocks.TimeFromLastInterstitial(), 3);

    clocks.ResetInterstitialCooldown();
    Seconds(2);
    EXPECT_EQ(clocks.TimeFromLastInterstitial(), 0);
    clocks.StartInterstitialCooldown();
    Seconds(1);
    EXPECT_EQ(clocks.TimeFromLastInterstitial(), 1);
}

TEST_F(WaveClocksTest, StoppingTheOwnersRoutinesStopsEveryClockAndKeepsTheReadings) {
    clocks.StartLevelTimer();
    clocks.StartWaveTimer();
    clocks.StartInterstitialCooldown();
    Seconds(2);
    owner.StopAllRoutines();
    clocks.OnStopped();
    Seconds(3);
    EXPECT_EQ(clocks.OverallTimeFromLevelStarted(), 2);
    EXPECT_EQ(clocks.TimeFromWaveStarted(), 2);
    EXPECT_EQ(clocks.TimeFromLastInterstitial(), 2);
}

} // namespace
} // namespace holdout
