/*
 * Plays classic levels, written as JSON inside the tests, and checks what the waves director sends
 * out along the way. Sub writes a sub-wave, WaveAsset wraps a list of them into one asset, and
 * Classic puts that into a StageSetup together with the director's fields and the build index. A
 * WavesStage built from the setup is started with Begin and then stepped with Seconds or RunUntil,
 * while the zombies are left alive or killed. The expectations read the captions, countdowns,
 * signals, reports and saves that the stage has collected.
 */
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/base/signals/CombatSignals.h"
#include "tests/game/flow/WavesTestStage.h"

namespace holdout::wavestest {
namespace {

// One sub-wave as content writes it.
std::string Sub(const std::string& type, int count, int next, bool wait, const std::string& extra = "",
                float delay = 0.5f) {
    // `extra` is pasted in raw behind the last field, so it has to bring its own leading comma, as
    // in `, "soldiersCount": 3`.
    return R"({"type": ")" + type + R"(", "count": )" + std::to_string(count) + R"(, "delay": )" +
           std::to_string(delay) + R"(, "nextSubwaveDelay": )" + std::to_string(next) +
           R"(, "waitBeforeAllZombiesDie": )" + (wait ? "true" : "false") + extra + "}";
}

std::string WaveAsset(const std::vector<std::string>& subWaves) {
    std::string list;
    for (const std::string& sub : subWaves) {
        // The separator goes in front of each sub-wave but the first, since JSON allows no
        // trailing comma.
        list += (list.empty() ? "" : ", ") + sub;
    }
    return R"([{"type": "Wave", "id": "wave.test", "fields": {"subWave": [)" + list + "]}}]";
}

// "spawners" and "target" are object ids in the scene text of WavesTestStage.cpp, and "wave.test"
// is the id written by WaveAsset; a rename has to be made on both sides.
constexpr const char* ClassicEntry =
    R"([{"SpawnersHandler": "spawners", "WaveBasedLevel": true, "Wave": "wave.test", "TargetPos": "target"}])";

StageSetup Classic(const std::vector<std::string>& subWaves, std::string director = "{}", int buildIndex = 2) {
    StageSetup setup;
    setup.buildIndex = buildIndex;
    setup.assets = WaveAsset(subWaves);
    setup.catalogue = ClassicEntry;
    setup.director = std::move(director);
    return setup;
}

// Sub-waves A and B each close a wave; C does not, so the boss is the third wave.
const std::vector<std::string> ThreeWaves = {Sub("SlowZombie", 2, 2, true), Sub("FastZombie", 1, 0, true),
                                             Sub("SlowZombie", 1, 1, false)};

// Searching backwards from position 0 can match only at the start of a line, so this is a prefix
// test. The short prefix "ad" picks "ad available", "ad started" and "ad watch" lines alike; the
// order of the lines is kept.
std::vector<std::string> Starting(const std::vector<std::string>& lines, const std::string& prefix) {
    std::vector<std::string> out;
    std::copy_if(lines.begin(), lines.end(), std::back_inserter(out),
                 [&](const std::string& line) { return line.rfind(prefix, 0) == 0; });
    return out;
}

TEST(WavesHandlerClassic, CaptionsCountdownsSavesAndTheBossFollowTheSubWaves) {
    WavesStage stage(Classic(ThreeWaves, R"({"_enemieList": ["SlowZombie", "FastZombie"], "_delay": 1.5})"));
    EXPECT_EQ(stage.Director().TotalWavesCount(), 3);
    EXPECT_EQ(stage.captions, std::vector<std::string>{"0/3 hidden"});
    EXPECT_FALSE(stage.BossObject().ActiveSelf()) << "the boss hides until the last wave";

    stage.Begin();
    ASSERT_TRUE(stage.RunUntil([&] { return stage.Controller().EnemiesCount() == 2; }, 10.0f));
    stage.Seconds(3.0f);
    EXPECT_EQ(stage.captions.back(), "1/3 shown") << "a wave stays open while its zombies live";
    EXPECT_TRUE(stage.countdowns.empty());

    stage.KillAll();
    ASSERT_TRUE(stage.RunUntil([&] { return stage.captions.size() == 3; }, 10.0f));
    EXPECT_EQ(stage.captions.back(), "2/3 shown");
    // This run kills B's zombie so that the wave can close. RunUntil checks its condition before
    // it kills, so the killing ends once the third caption is out, and C's zombie can stay alive
    // for the checks below.
    ASSERT_TRUE(stage.RunUntil([&] { return stage.captions.size() == 4; }, 20.0f, true));
    EXPECT_EQ(stage.captions.back(), "3/3 shown");
    EXPECT_EQ(stage.countdowns, (std::vector<int>{2, 1})) << "a zero delay closing a wave counts down one second";

    // C's zombie holds the boss back until it dies.
    ASSERT_TRUE(stage.RunUntil([&] { return stage.Controller().EnemiesCount() == 1; }, 10.0f));
    // C asks for a delay of 1 second and no waiting, so after 3 seconds the delay is long over and
    // the living zombie is what keeps the boss away.
    stage.Seconds(3.0f);
    EXPECT_EQ(stage.Boss()->activations, 0);
    EXPECT_FALSE(stage.BossObject().ActiveSelf());
    stage.KillAll();
    ASSERT_TRUE(stage.RunUntil([&] { return stage.Boss()->activations == 1; }, 5.0f));
    EXPECT_TRUE(stage.Boss()->activeWhenActivated) << "the boss's object is switched on before it is woken";
    EXPECT_EQ(stage.Spawned(), 4);
    EXPECT_EQ(stage.Made(EnemyType::FastZombie), 1);

    // The 7 and the 4 are the backpack's fields from the scene text. The wave counts from 1 and
    // the sub-wave from 0, so B is saved as wave 2, sub-wave 1.
    const std::vector<std::vector<int>> saves = {{1, 1, 0, 3, 7, 4}, {1, 2, 1, 3, 7, 4}, {1, 3, 2, 3, 7, 4}};
    EXPECT_EQ(stage.Save()->calls, saves) << "level id, wave, sub-wave, total, soft resources, jetons";
    EXPECT_EQ(stage.Prefs().GetInt("level0_waves"), 3);

    stage.Fire(BossDefeated{});
    // The size of the two-entry enemy list and the 1.5 second delay come from the director's
    // fields; std::to_string prints the delay with six decimals.
    EXPECT_EQ(Starting(stage.signals, "CallHeli"), std::vector<std::string>{"CallHeli 2 1.500000"});
    // C opens the third wave, and the boss reports that wave's start once more.
    const std::vector<std::string> reports = {
        "start 1 classic 1", "finish 1 classic 1 win 0", "start 2 classic 1",       "finish 2 classic 1 win 0",
        "start 3 classic 1", "start 3 classic 1",        "finish 3 classic 1 win 0"};
    EXPECT_EQ(stage.reports, reports) << "no interstitial in the first stage's first waves";
}

// The 5 waves stored for level0 come before this stage, so its first wave is reported as 5 + 1 = 6
// and the boss as 7. The stored attempt 2 is reported as 3. The last number of a finish line is 0
// until SecondChance is fired and 1 after it, on a loss and on a win.
TEST(WavesHandlerClassic, ReportsNumberWavesAcrossStagesWithTheAttemptAndRevives) {
    MemoryPreferenceStore saves;
    saves.SetInt("level0_waves", 5);
    saves.SetInt("level1_attempt", 2);
    WavesStage stage(Classic({Sub("SlowZombie", 1, 0, true)}, R"({"_interCooldown": 100000})", 3), &saves);
    stage.Begin();
    ASSERT_TRUE(stage.RunUntil([&] { return stage.Boss()->activations == 1; }, 20.0f, true));

    stage.Fire(SecondChance{});
    stage.Fire(TriggerLoseAnalytics{.result = "lose"});
    stage.Fire(BossDefeated{});
    const std::vector<std::string> reports = {"start 6 classic 3", "finish 6 classic 3 win 0", "start 7 classic 3",
                                              "finish 7 classic 3 lose 1", "finish 7 classic 3 win 1"};
    EXPECT_EQ(stage.reports, reports);
    // One sub-wave that closes a wave, plus the boss, makes 2; the 5 waves of the stage before are
    // not added in.
    EXPECT_EQ(saves.GetInt("level1_waves"), 2);
    EXPECT_EQ(stage.Save()->calls.front().front(), 2) << "the snapshot names the stage by build index - 1";
}

struct InterstitialCase {
    const char* name;
    int buildIndex;
    int cooldown;
    std::vector<int> shownAtWaves;
};

TEST(WavesHandlerClassic, InterstitialsCloseWavesAfterTheFirstStageLessonAndTheCooldown) {
    const InterstitialCase cases[] = {
        {"first stage: not before wave 4", 2, 0, {4, 5}},
        {"later stage: every wave", 3, 0, {1, 2, 3, 4, 5}},
        {"cooldown not over", 3, 100000, {}},
    };
    for (const InterstitialCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each wave lasts long enough for the cooldown clock to tick between two waves' ends.
        std::vector<std::string> subWaves(5, Sub("SlowZombie", 1, 0, true, "", 1.5f));
        WavesStage stage(Classic(subWaves, R"({"_interCooldown": )" + std::to_string(c.cooldown) + "}", c.buildIndex));
        // A watched interstitial pauses the director, so the ads answer "not watched" here and the
        // run can reach the boss without the test lifting a pause.
        stage.ads->watched = false;
        std::vector<int> shownAt;
        // The wave number is read while the ad is being shown, so it names the wave that the ad
        // closes and not the one that follows.
        stage.ads->onShow = [&] { shownAt.push_back(stage.Director().ViewWaveID()); };
        stage.Begin();
        ASSERT_TRUE(stage.RunUntil([&] { return stage.Boss()->activations == 1; }, 60.0f, true));
        EXPECT_EQ(shownAt, c.shownAtWaves);
        EXPECT_EQ(Starting(stage.reports, "ad available").size(), c.shownAtWaves.size());
        for (const std::string& placement : stage.ads->placements) {
            EXPECT_EQ(placement, "finish_wave");
        }
    }
}

TEST(WavesHandlerClassic, AnUnavailableInterstitialIsReportedAndSkipped) {
    WavesStage stage(Classic({Sub("SlowZombie", 1, 3, true, "", 1.5f)}, "{}", 3));
    stage.ads->interAvailable = false;
    stage.Begin();
    ASSERT_TRUE(stage.RunUntil([&] { return !stage.countdowns.empty(); }, 10.0f, true));
    // The prefix would also pick up "ad started" and "ad watch", so a single line shows that
    // nothing was reported beyond the failed offer. The countdown awaited above shows that the
    // level went on without the ad.
    EXPECT_EQ(Starting(stage.reports, "ad"),
              std::vector<std::string>{"ad available interstitial finish_wave not_available"});
    EXPECT_TRUE(stage.ads->placements.empty());
}

struct InterstitialAnswer {
    bool watched;
    std::string watchReport;
    std::vector<std::string> rewardSignals;
};

TEST(WavesHandlerClassic, TheWaveWaitsForTheInterstitialAndAWatchedOneRewardsAndPauses) {
    const InterstitialAnswer cases[] = {
        {true,
         "ad watch interstitial finish_wave watched",
         {"InstantiateRewardAfterInter 5", "ShowRewardAfterInter 5 1", "Pause 1"}},
        {false, "ad watch interstitial finish_wave canceled", {}},
    };
    for (const InterstitialAnswer& c : cases) {
        SCOPED_TRACE(c.watched ? "watched" : "not watched");
        WavesStage stage(Classic({Sub("SlowZombie", 1, 3, true, "", 1.5f), Sub("SlowZombie", 1, 0, false)}, "{}", 3));
        // The provider now keeps the callback until Answer is called, which lets the test look at
        // the stage while the ad is still open.
        stage.ads->holdAnswer = true;
        stage.Begin();
        ASSERT_TRUE(stage.RunUntil([&] { return !stage.ads->placements.empty(); }, 10.0f, true));
        stage.Seconds(3.0f);
        EXPECT_TRUE(stage.countdowns.empty()) << "the countdown waits for the ad to end";

        // Begin has already fired a Pause of its own; without clearing, that line would be counted
        // among the reward signals.
        stage.signals.clear();
        stage.ads->Answer(c.watched);
        // No frame is stepped after the answer, so these signals have to be fired from within the
        // callback itself. They are collected kind by kind, so the comparison does not check their
        // order across kinds.
        std::vector<std::string> rewards = Starting(stage.signals, "InstantiateReward");
        for (const std::string& line : Starting(stage.signals, "ShowReward")) {
            rewards.push_back(line);
        }
        for (const std::string& line : Starting(stage.signals, "Pause")) {
            rewards.push_back(line);
        }
        EXPECT_EQ(rewards, c.rewardSignals);
        EXPECT_EQ(stage.Director().IsPaused(), c.watched);
        // In the watched case the director is still paused and the test fires nothing to lift
        // that, yet the countdown has to come within 3 seconds in both cases.
        ASSERT_TRUE(stage.RunUntil([&] { return !stage.countdowns.empty(); }, 3.0f));
        stage.Seconds(1.0f);
        EXPECT_EQ(Starting(stage.reports, "ad watch"), std::vector<std::string>{c.watchReport});
    }
}

TEST(WavesHandlerClassic, TheRatingPromptEndsWaveThreeOnlyForAPlayerNeverAsked) {
    for (const int rateUs : {0, 1}) {
        SCOPED_TRACE(rateUs);
        MemoryPreferenceStore saves;
        saves.SetInt("RateUs", rateUs);
        // Four closing sub-waves put a wave on each side of the third, so a prompt at wave 2 or 4
        // would show up as well. The huge cooldown keeps interstitials, open from wave 4 in this
        // stage, out of the run.
        std::vector<std::string> subWaves(4, Sub("SlowZombie", 1, 0, true));
        WavesStage stage(Classic(subWaves, R"({"_interCooldown": 100000})"), &saves);
        stage.Begin();
        ASSERT_TRUE(stage.RunUntil([&] { return stage.Boss()->activations == 1; }, 60.0f, true));
        const std::vector<std::string> expected =
            rateUs == 0 ? std::vector<std::string>{"OpenRateUs 1 at wave 3"} : std::vector<std::string>{};
        EXPECT_EQ(Starting(stage.signals, "OpenRateUs"), expected);
    }
}

struct AdButtonCase {
    const char* name;
    std::string flags;
    bool finishFirst;
    std::vector<std::string> buttons;
};

TEST(WavesHandlerClassic, AdButtonsAppearAfterTheirDelayUnlessTheStageEndsFirst) {
    const AdButtonCase cases[] = {
        {"helicopter", R"(, "triggerHelicopterAdButton": true)", false, {"AdButton 0 configs 0 soldiers 0"}},
        {"soldiers when no upgrade is listed",
         R"(, "triggerRandomUpgradeAdButton": true, "soldiersCount": 3)",
         false,
         {"AdButton 2 configs 0 soldiers 3"}},
        {"finish during the delay", R"(, "triggerHelicopterAdButton": true)", true, {}},
    };
    for (const AdButtonCase& c : cases) {
        SCOPED_TRACE(c.name);
        // No zombie is killed, so the sub-wave stays open throughout. The button is due after 2
        // seconds: the first look comes at 1 second, the second at 4. In the last case the stage
        // finishes at 1 second, which has to drop the button still pending.
        WavesStage stage(Classic({Sub("SlowZombie", 1, 0, true, c.flags + R"(, "delayBeforeButtonWillAppear": 2)")}));
        stage.Begin();
        stage.Seconds(1.0f);
        EXPECT_TRUE(Starting(stage.signals, "AdButton").empty()) << "not before its delay";
        if (c.finishFirst) {
            stage.Finish();
        }
        stage.Seconds(3.0f);
        EXPECT_EQ(Starting(stage.signals, "AdButton"), c.buttons);
    }
}

TEST(WavesHandlerClassic, APauseHoldsThePendingAdButton) {
    WavesStage stage(Classic(
        {Sub("SlowZombie", 1, 0, true, R"(, "triggerHelicopterAdButton": true, "delayBeforeButtonWillAppear": 1)")}));
    stage.Begin();
    // Half of the 1 second delay runs before the pause. The 4 paused seconds would be more than
    // enough for the button if they counted; the 2 seconds after the pause cover the rest, and
    // exactly one button may come.
    stage.Seconds(0.5f);
    stage.Fire(Pause{.value = true});
    stage.Seconds(4.0f);
    EXPECT_TRUE(Starting(stage.signals, "AdButton").empty()) << "paused time does not count";
    stage.Fire(Pause{.value = false});
    stage.Seconds(2.0f);
    EXPECT_EQ(Starting(stage.signals, "AdButton").size(), 1u);
}

TEST(WavesHandlerClassic, ClimbersAppearAroundTheTargetOnTheGround) {
    WavesStage stage(Classic({Sub("ClimbZombie", 6, 0, true)}));
    stage.Begin();
    ASSERT_TRUE(stage.RunUntil([&] { return stage.Spawned() == 6; }, 10.0f));
    // `firstX` keeps the first climber's x offset from the target, which stands at (10, 0, 20). A
    // later climber on the other side gives a negative product, such as 4 * -3.5 = -14. Zero can
    // mean "not set yet" because a valid offset is at least 3 either way.
    bool bothSides = false;
    float firstX = 0.0f;
    for (Enemy* zombie : stage.Zombies()) {
        const Vec3 p = zombie->GetTransform().Position();
        const float dx = std::abs(p.x - 10.0f);
        const float dz = std::abs(p.z - 20.0f);
        EXPECT_TRUE(dx >= 3.0f && dx <= 5.0f) << p.x;
        EXPECT_TRUE(dz >= 3.0f && dz <= 5.0f) << p.z;
        EXPECT_NEAR(p.y, 0.1f, 1e-4f) << "at ground height, lifted by the spawn point's margin";
        bothSides = bothSides || (firstX != 0.0f && (p.x - 10.0f) * firstX < 0.0f);
        firstX = firstX == 0.0f ? p.x - 10.0f : firstX;
    }
    EXPECT_TRUE(bothSides) << "the side is drawn for each climber";
}

} // namespace
} // namespace holdout::wavestest
