#include <cstdint>
#include <set>
#include <string>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/autopilot/Autopilot.h"
#include "game/economy/ResourcesController.h"
#include "game/flow/WavesHandler.h"
#include "tests/game/autopilot/AutopilotRun.h"
#include "tests/game/flow/FlowTestSupport.h"

namespace holdout {
namespace {

using flowtest::ShippedGame;

constexpr float CoarseFrame = 1.0f / 20.0f;

// The scripted player's first launch, read through the stage's HUD.
class HudRun : public autopilottest::AutopilotRun {
public:
    explicit HudRun(ShippedGame& game) : AutopilotRun(game, 1) {}

    // Only the stage's objects: the start-up scene has none of these.
    template <typename T> T* Find() { return InStage() ? AutopilotRun::Find<T>() : nullptr; }
    std::string Label(const std::string& path) { return launch.Object(path).GetComponent<Text>()->GetText(); }
    float Alpha(const std::string& path) { return launch.Object(path).GetComponent<CanvasGroup>()->Alpha(); }
};

// After two waves of play the HUD tells the player where they are: the wave of the total, a countdown
// that was seen going down between waves, and what the backpack holds.
TEST(StageHudTest, AfterSomePlayTheHudShowsTheWaveTheCountdownAndTheBackpack) {
    ShippedGame game;
    HudRun run(game);
    ASSERT_TRUE(run.launch.RunUntil([&] { return run.Find<WavesHandler>() != nullptr; }, 10.0f));
    EXPECT_EQ(run.Label("HudCanvas/Waves/WaveBlock/Counter"),
              fmt::format("0/{}", run.Find<WavesHandler>()->TotalWavesCount()))
        << "before the start the caption counts no wave yet";

    std::set<std::string> countdown;
    const bool reached = run.launch.RunUntil(
        [&] {
            if (run.Alpha("HudCanvas/Waves/NextWave") > 0.99f) {
                countdown.insert(run.Label("HudCanvas/Waves/NextWave/Count"));
            }
            const auto* backpack = run.Find<ResourcesController>();
            return run.Find<WavesHandler>()->ViewWaveID() >= 2 && backpack != nullptr && backpack->Jetons() > 0 &&
                   backpack->SoftResources() > 0;
        },
        300.0f, CoarseFrame);
    ASSERT_TRUE(reached) << "wave " << run.Find<WavesHandler>()->ViewWaveID();
    run.launch.Frames(1);

    const auto& waves = *run.Find<WavesHandler>();
    EXPECT_EQ(run.Label("HudCanvas/Waves/WaveBlock/Counter"),
              fmt::format("{}/{}", waves.ViewWaveID(), waves.TotalWavesCount()));
    EXPECT_TRUE(countdown.count("1") == 1 && countdown.size() >= 2) << "the countdown went down to 1";
    const auto& backpack = *run.Find<ResourcesController>();
    EXPECT_EQ(run.Label("HudCanvas/Backpack/ResourceCount"), std::to_string(backpack.SoftResources()));
    EXPECT_EQ(run.Label("HudCanvas/Backpack/JetonCount"), std::to_string(backpack.Jetons()));
}

} // namespace
} // namespace holdout
