/*
 * Runs the scene progression service through a table of button presses and checks which scene
 * loads and what the preference store holds afterwards. For each row the test body calls Run once
 * per seed. Run fills a fresh store, starts the game on a synthetic build, presses once and
 * returns the loaded scene with the two saved counters. The scenes loaded under all seeds are
 * gathered, so a random choice must stay within its list and also cover it.
 */
#include <algorithm>
#include <optional>
#include <set>
#include <source_location>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/IEngineSystem.h"
#include "framework/di/MonoDI.h"
#include "game/flow/SceneProgression.h"
#include "tests/game/flow/FlowTestSupport.h"
#include "tests/support/ExpectLogErrors.h"

namespace holdout::flowtest {
namespace {

// A build of `count` scenes, each just a system object with the container and the progression service.
class CountedScenes final : public ISceneSource {
public:
    explicit CountedScenes(int count) : _count(count) {}
    int SceneCount() const override { return _count; }
    std::string SceneName(int buildIndex) const override { return "Scene" + std::to_string(buildIndex); }
    bool Build(Scene& scene, int /*buildIndex*/) override {
        GameObject& system = scene.CreateUnderConstruction("System", nullptr);
        system.AddComponent<MonoDI>();
        system.AddComponent<SceneProgression>();
        scene.FinishConstruction({&system});
        return true;
    }

private:
    int _count;
};

// Next and NextFinalRandom call LoadNextScene with false and true, Replay calls ReloadScene. The
// flag shows past the last scene: from scene 4 of five, false loads 4 again and true picks 1, 2 or
// 3.
enum class Press { Next, NextFinalRandom, Replay };

struct ProgressionCase {
    const char* name;
    int sceneCount;
    int active;
    Press press;
    // An empty value leaves its key out of the store, so the row also checks the service's
    // default.
    std::optional<int> currentScene{};
    std::optional<int> lastLoadedRandom{};
    std::optional<int> totalFinished{};
    // Every scene the press may load; one entry for a fixed choice, none when nothing loads.
    std::vector<int> loads{};
    // Progress may stand one past the last index: Next on scene 4 of five leaves 5. A replay saves
    // the scene it loaded, so a stored 5 becomes 4.
    int currentAfter = 0;
    // A next press adds one even when the scene it asks for is missing: 6 gives 7, and an absent
    // value counts as 1 and gives 2. A replay leaves the count alone.
    int totalAfter = 1;
    // The error line the press logs, for a press that asks for a scene the build does not have.
    const char* error = nullptr;
};

// What a press logs when it asks for a scene past the end of a two-scene build.
constexpr const char* NoScene = "Scene with build index 2 is not in the build (2 scenes)";

// GoogleTest puts this into the test's name, so row names must be unique and use only letters,
// digits and underscores.
std::string CaseName(const ::testing::TestParamInfo<ProgressionCase>& info) {
    return info.param.name;
}

class SceneProgressionPress : public ::testing::TestWithParam<ProgressionCase> {
protected:
    struct Outcome {
        std::optional<int> loaded; // nothing when no scene was loaded
        int currentScene = 0;
        int totalFinished = 0;
    };

    // Store and launch are new on each call, so nothing saved under one seed reaches the next.
    Outcome Run(std::uint64_t seed) {
        const ProgressionCase& c = GetParam();
        MemoryPreferenceStore saves;
        if (c.currentScene) {
            saves.SetInt("CurrentScene", *c.currentScene);
        }
        if (c.lastLoadedRandom) {
            saves.SetInt("LastLoadedRandom", *c.lastLoadedRandom);
        }
        if (c.totalFinished) {
            saves.SetInt("TotalFinishedScenes", *c.totalFinished);
        }
        // Declared ahead of the launch, so it is in place during start-up and the press and is
        // destroyed after the launch.
        std::optional<testing::ExpectLogErrors> expect;
        if (c.error != nullptr) {
            expect.emplace(std::initializer_list<std::string_view>{c.error}, std::source_location::current());
        }
        CountedScenes scenes(c.sceneCount);
        Launch launch(scenes, saves, seed);
        launch.engine.LoadScene(c.active);
        launch.Frames(1);

        auto* progression = launch.ActiveScene().FindObjectOfType<SceneProgression>();
        // Absent keys must read as scene 1, a finished count of 1 and -1 for the last random
        // scene.
        EXPECT_EQ(progression->CurrentScene(), c.currentScene.value_or(1));
        EXPECT_EQ(progression->TotalFinishedScenes(), c.totalFinished.value_or(1));
        EXPECT_EQ(progression->LastLoadedScene(), c.lastLoadedRandom.value_or(-1));

        // Counting visits tells a reload from no load at all, which the active index cannot: a
        // replay of scene 3 ends on 3 either way. Taken after the opening load, so that one is not
        // counted as the press's.
        const std::size_t visitedBefore = launch.engine.ScenesVisited().size();
        launch.InFrame([&] {
            if (c.press == Press::Replay) {
                progression->ReloadScene();
            } else {
                progression->LoadNextScene(c.press == Press::NextFinalRandom);
            }
        });
        Outcome outcome;
        if (launch.engine.ScenesVisited().size() > visitedBefore) {
            outcome.loaded = launch.ActiveIndex();
        }
        // Read from the store, not through `progression`, whose scene the press may have replaced.
        // This also shows that the result was saved.
        outcome.currentScene = saves.GetInt("CurrentScene", 1);
        outcome.totalFinished = saves.GetInt("TotalFinishedScenes", 1);
        return outcome;
    }
};

TEST_P(SceneProgressionPress, LoadsTheExpectedSceneAndKeepsTheCounters) {
    const ProgressionCase& c = GetParam();
    // A random choice is tried under many seeds; a fixed one must not depend on the seed either.
    const int seeds = c.loads.size() > 1 ? 64 : 3;
    std::set<int> seen;
    for (int seed = 1; seed <= seeds; ++seed) {
        const Outcome outcome = Run(static_cast<std::uint64_t>(seed));
        if (c.loads.empty()) {
            // The message may dereference the optional because it is evaluated only when the check
            // fails, and then a scene was loaded.
            EXPECT_FALSE(outcome.loaded.has_value()) << "seed " << seed << " loaded " << *outcome.loaded;
        } else {
            ASSERT_TRUE(outcome.loaded.has_value()) << "seed " << seed;
            EXPECT_NE(std::find(c.loads.begin(), c.loads.end(), *outcome.loaded), c.loads.end())
                << "seed " << seed << " loaded " << *outcome.loaded;
            if (c.loads.size() > 1) {
                EXPECT_NE(*outcome.loaded, c.active) << "a random choice is never the active scene";
            }
            seen.insert(*outcome.loaded);
        }
        EXPECT_EQ(outcome.currentScene, c.currentAfter) << "seed " << seed;
        EXPECT_EQ(outcome.totalFinished, c.totalAfter) << "seed " << seed;
    }
    // Rows that load nothing compare two empty sets. With three choices, 64 even draws would miss
    // one far less than once in a billion runs.
    EXPECT_EQ(seen, std::set<int>(c.loads.begin(), c.loads.end())) << "every allowed scene turns up";
}

// Build order: 0 start-up, 1 main menu, 2.. stages.
INSTANTIATE_TEST_SUITE_P(
    Builds, SceneProgressionPress,
    ::testing::Values(
        // Next, within the build.
        ProgressionCase{"FirstStageNextOpensTheSecond", 5, 2, Press::NextFinalRandom, {}, {}, {}, {3}, 3, 2},
        ProgressionCase{
            "NextFromAnEarlierStageGoesToTheFurthestReached", 5, 2, Press::NextFinalRandom, 4, {}, 6, {4}, 4, 7},
        ProgressionCase{"NextFromTheMenuGoesToTheFurthestReached", 5, 1, Press::Next, 4, {}, {}, {4}, 4, 2},
        ProgressionCase{"NextFromStartUpOpensTheMenu", 5, 0, Press::Next, {}, {}, {}, {1}, 1, 2},
        // Past the last scene.
        ProgressionCase{"LastStageWithoutRandomLoadsTheLastScene", 5, 4, Press::Next, {}, {}, {}, {4}, 5, 2},
        ProgressionCase{"LastStageRandomNeverTheActive", 5, 4, Press::NextFinalRandom, {}, {}, {}, {1, 2, 3}, 5, 2},
        ProgressionCase{"PlayedThroughRandomFromTheMenu", 5, 1, Press::NextFinalRandom, 5, {}, {}, {2, 3, 4}, 5, 2},
        ProgressionCase{
            "PlayedThroughRandomFromAMiddleStage", 5, 3, Press::NextFinalRandom, 5, {}, 9, {1, 2, 4}, 5, 10},
        ProgressionCase{"ThreeScenesFromTheOnlyStageLoadsTheMenu", 3, 2, Press::NextFinalRandom, {}, {}, {}, {1}, 3, 2},
        ProgressionCase{"ThreeScenesFromTheMenuLoadsTheStage", 3, 1, Press::NextFinalRandom, 3, {}, {}, {2}, 3, 2},
        ProgressionCase{"ThreeScenesWithoutRandomStaysOnTheStage", 3, 2, Press::Next, {}, {}, {}, {2}, 3, 2},
        ProgressionCase{
            "TwoScenesRandomAsksForAMissingSceneAndStays", 2, 1, Press::NextFinalRandom, {}, {}, {}, {}, 2, 2, NoScene},
        ProgressionCase{"TwoScenesWithoutRandomReloadsTheLast", 2, 1, Press::Next, {}, {}, {}, {1}, 2, 2},
        ProgressionCase{"TwoScenesFromStartUpOpensTheMenu", 2, 0, Press::Next, {}, {}, {}, {1}, 1, 2},
        // Replay never counts a finish.
        ProgressionCase{"ReplayLoadsTheFurthestReached", 5, 2, Press::Replay, 4, {}, {}, {4}, 4, 1},
        ProgressionCase{"ReplayOfTheFurthestStageReloadsIt", 5, 3, Press::Replay, 3, {}, 4, {3}, 3, 4},
        ProgressionCase{"ReplayPastTheLastLoadsTheLast", 5, 4, Press::Replay, 5, {}, {}, {4}, 4, 1},
        ProgressionCase{"ReplayPastTheLastUsesTheStoredFallback", 5, 4, Press::Replay, 7, 2, {}, {2}, 2, 1},
        ProgressionCase{"ReplayIgnoresAFallbackBelowOne", 5, 4, Press::Replay, 5, 0, {}, {4}, 4, 1},
        ProgressionCase{"ReplayWithThreeScenesLoadsTheStage", 3, 2, Press::Replay, 3, {}, {}, {2}, 2, 1},
        ProgressionCase{"ReplayWithTwoScenesLoadsTheMenu", 2, 1, Press::Replay, 2, {}, {}, {1}, 1, 1}),
    CaseName);

} // namespace
} // namespace holdout::flowtest
