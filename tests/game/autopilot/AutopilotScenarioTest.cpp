#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "game/allies/House.h"
#include "game/autopilot/Autopilot.h"
#include "game/combat/PlayerController.h"
#include "game/flow/GameController.h"
#include "game/flow/StartMenu.h"
#include "game/flow/WavesHandler.h"
#include "tests/game/autopilot/AutopilotRun.h"
#include "tests/game/flow/FlowTestSupport.h"

namespace holdout {
namespace {

using flowtest::ShippedGame;

using autopilottest::FirstStage;
// Long runs step in twentieths of a second, as the other stage scenarios do: the physics still ticks
// at its own step, and the sanitizer build stays quick.
constexpr float CoarseFrame = 1.0f / 20.0f;

// The scripted player's run, with what these scenarios ask of the stage.
class ScenarioRun : public autopilottest::AutopilotRun {
public:
    using AutopilotRun::AutopilotRun;

    // The hero and the house are both standing.
    bool Holding() {
        const auto* hero = Find<PlayerController>();
        const auto* house = Find<House>();
        return hero != nullptr && hero->Health() > 0.0f && (house == nullptr || house->Health() > 0.0f);
    }
    int Wave() {
        const auto* waves = Find<WavesHandler>();
        return waves != nullptr ? waves->ViewWaveID() : 0;
    }
};

TEST(AutopilotScenario, AFirstLaunchGivesConsentAndStartsTheFirstStage) {
    ShippedGame game;
    ScenarioRun run(game, 1);
    ASSERT_TRUE(run.launch.RunUntil([&] { return run.InStage(); }, 10.0f))
        << "still in scene " << run.launch.ActiveIndex();
    EXPECT_EQ(run.saves.GetInt("gdpraccept"), 1) << "consent was given through the prompt's button";
    EXPECT_EQ(run.launch.engine.ScenesVisited(), (std::vector<int>{0, FirstStage}));
    EXPECT_GE(run.autopilot.ButtonsPressed(), 1);

    ASSERT_TRUE(run.launch.RunUntil([&] { return run.Find<StartMenu>() == nullptr; }, 10.0f))
        << "the start overlay was tapped away";
    EXPECT_EQ(run.autopilot.Taps(), 1) << "one tap starts the stage";
    ASSERT_TRUE(run.launch.RunUntil([&] { return run.Wave() >= 1; }, 15.0f)) << "the first wave began";
}

// Same seed, same game: the player's choices come from the engine's seeded generator, not from the clock.
TEST(AutopilotScenario, ARunWithTheSameSeedPlaysTheSame) {
    ShippedGame game;
    struct Outcome {
        Vec3 hero{0.0f};
        int kills = 0;
        std::map<std::string, long long> activity;
    };
    const auto play = [&](std::uint64_t seed) {
        ScenarioRun run(game, seed);
        run.launch.RunFor(60.0f, CoarseFrame);
        Outcome outcome;
        if (const auto* hero = run.Find<PlayerController>()) {
            outcome.hero = hero->Position();
        }
        if (const auto* controller = run.Find<GameController>()) {
            outcome.kills = controller->EnemiesKilled();
        }
        outcome.activity = run.autopilot.ActivityFrames();
        return outcome;
    };
    const Outcome first = play(4);
    const Outcome again = play(4);
    EXPECT_GT(first.kills, 0);
    EXPECT_EQ(first.hero, again.hero);
    EXPECT_EQ(first.kills, again.kills);
    EXPECT_EQ(first.activity, again.activity);
}

// The shipped tuning holds the first three waves: the fourth begins with the hero and the house up.
void SurvivesThreeWaves(std::uint64_t seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    ShippedGame game;
    ScenarioRun run(game, seed);
    ASSERT_TRUE(run.launch.RunUntil([&] { return run.InStage() && run.Find<PlayerController>() != nullptr; }, 10.0f));
    bool fell = false;
    const bool reached = run.launch.RunUntil(
        [&] {
            fell = !run.Holding();
            return fell || run.Wave() >= 4;
        },
        400.0f, CoarseFrame);
    const auto* controller = run.Find<GameController>();
    EXPECT_FALSE(fell) << "fell in wave " << run.Wave() << " doing " << run.autopilot.Activity();
    EXPECT_TRUE(reached && !fell) << "reached wave " << run.Wave() << " with "
                                  << (controller != nullptr ? controller->EnemiesKilled() : -1) << " kills";
}

TEST(AutopilotScenario, SurvivesTheFirstThreeWavesOfTheFirstStage) {
    for (const std::uint64_t seed : {1u, 2u, 3u}) {
        SurvivesThreeWaves(seed);
    }
}

// All ten seeds take minutes under the sanitizers; ctest runs this as its own entry (label "soak").
TEST(AutopilotSoak, DISABLED_SurvivesTheFirstThreeWavesOnTenSeedsInARow) {
    for (std::uint64_t seed = 1; seed <= 10; ++seed) {
        SurvivesThreeWaves(seed);
    }
}

} // namespace
} // namespace holdout
