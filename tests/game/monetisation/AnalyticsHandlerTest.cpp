/*
 * Checks what the analytics handler does with a report before its back-ends get it: fan-out in
 * order, lower-casing, outcome names, the delay on ad outcomes and the once-per-scene limit on
 * fails. The handler's back-ends are replaced by recorders that write every call as a line into
 * one shared list, which the tests take and compare. Since back-ends belong to the handler and a
 * new scene brings a new handler, the recorders have to be installed again after a scene load. Ad
 * outcomes also depend on the ads front-end, which supplies the click.
 */
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "game/base/AdPlacements.h"
#include "game/monetisation/FakeAdsProvider.h"
#include "game/monetisation/IAnalytics.h"
#include "tests/game/monetisation/MonetisationTestSupport.h"
#include "tests/support/ExpectLogErrors.h"

namespace holdout {
namespace {

using monetisationtest::AdSettings;
using monetisationtest::AdsStage;
using monetisationtest::QuickNetwork;

// A back-end that writes each call it gets as one line, "<name> <Operation>|<arguments>".
class RecordingAnalytics final : public IAnalytics {
public:
    // Recorders are given the same list, so the order of calls across back-ends can be read from
    // it. The list is only pointed to and must outlive the calls made here.
    RecordingAnalytics(std::string name, std::vector<std::string>& calls) : _name(std::move(name)), _calls(&calls) {}

    void CustomEvent(const std::string& adType, const std::string& eventType) override {
        Add("CustomEvent", adType, eventType);
    }
    void LevelStart(int index, const std::string& gameMode, int levelCount) override {
        Add("LevelStart", index, gameMode, levelCount);
    }
    void LevelFinish(int index, const std::string& gameMode, int levelCount, int time, const std::string& result,
                     int continuee) override {
        Add("LevelFinish", index, gameMode, levelCount, time, result, continuee);
    }
    void RateUs(const std::string& showReason, int rateResult) override { Add("RateUs", showReason, rateResult); }
    void WaveStart(int levelIndex, int wave) override { Add("WaveStart", levelIndex, wave); }
    void WaveFinish(int levelIndex, int wave) override { Add("WaveFinish", levelIndex, wave); }
    void AdsAvailable(const std::string& adType, const std::string& placement, const std::string& result) override {
        Add("AdsAvailable", adType, placement, result);
    }
    void AdsStarted(const std::string& adType, const std::string& placement, const std::string& result) override {
        Add("AdsStarted", adType, placement, result);
    }
    void AdsWatch(const std::string& adType, const std::string& placement, const std::string& result) override {
        Add("AdsWatch", adType, placement, result);
    }
    void BuySkin(const std::string& skinType, const std::string& skinName, const std::string& skinRarity,
                 const std::string& unlockType) override {
        Add("BuySkin", skinType, skinName, skinRarity, unlockType);
    }
    void FailLevel(int level, int totalSeconds) override { Add("FailLevel", level, totalSeconds); }
    void Restart(int level, int totalSeconds) override { Add("Restart", level, totalSeconds); }

private:
    // The fold appends the arguments from left to right, each after a bar, so LevelStart(7,
    // "classic", 2) on the back-end "first" gives "first LevelStart|7|classic|2".
    template <typename... A> void Add(const char* operation, const A&... args) {
        std::string line = _name + " " + operation;
        ((line += fmt::format("|{}", args)), ...);
        _calls->push_back(std::move(line));
    }
    std::string _name;
    std::vector<std::string>* _calls;
};

// A stage whose handler reports to two recorders, "first" and "second". Two are needed to see both
// that a report is passed on to more than one back-end and that their order is kept.
class Recorded : public AdsStage {
public:
    explicit Recorded(Options options = {}) : AdsStage(std::move(options)) { Install(); }
    // A new scene gets a new handler, which gets recording back-ends again.
    void Install() {
        // The scene has to be loaded before the recorders are set, because loading replaces the
        // handler that would hold them.
        LoadScene();
        std::vector<std::unique_ptr<IAnalytics>> providers;
        providers.push_back(std::make_unique<RecordingAnalytics>("first", calls));
        providers.push_back(std::make_unique<RecordingAnalytics>("second", calls));
        analytics->SetProviders(std::move(providers));
    }
    // Hands over the lines so far and leaves the list empty, so each check sees only the calls
    // made since the last one.
    std::vector<std::string> Take() { return std::exchange(calls, {}); }
    std::vector<std::string> calls;
};

// Spells out the installation order: a report must reach "first" before "second", or the
// comparison fails.
std::vector<std::string> ToBoth(const std::string& call) {
    return {"first " + call, "second " + call};
}

TEST(AnalyticsHandlerTest, EveryReportGoesToEachBackEndInOrder) {
    // The handler changes some reports on the way: availability true becomes "success" and false
    // "not_available", and skin texts are lower-cased. Restart expects no calls at all, although
    // the back-ends do have such an operation.
    const struct {
        const char* name;
        std::function<void(AnalyticsHandler&)> report;
        std::vector<std::string> calls;
    } cases[] = {
        {"level start", [](auto& h) { h.LevelStart(7, "classic", 2); }, ToBoth("LevelStart|7|classic|2")},
        {"level finish", [](auto& h) { h.LevelFinish(7, "survive", 2, 95, "lose", 1); },
         ToBoth("LevelFinish|7|survive|2|95|lose|1")},
        {"rate us", [](auto& h) { h.RateUs("new_player", 4); }, ToBoth("RateUs|new_player|4")},
        {"ad available", [](auto& h) { h.AdAvailable("rewarded", "revive", true); },
         ToBoth("AdsAvailable|rewarded|revive|success")},
        {"ad not available", [](auto& h) { h.AdAvailable("interstitial", "finish_wave", false); },
         ToBoth("AdsAvailable|interstitial|finish_wave|not_available")},
        {"ad started", [](auto& h) { h.AdStarted("rewarded", "double_earn", "start"); },
         ToBoth("AdsStarted|rewarded|double_earn|start")},
        {"skin bought, lower-cased", [](auto& h) { h.BuySkin("Hero", "Ninja Skin", "Basic", "Specific_Currency"); },
         ToBoth("BuySkin|hero|ninja skin|basic|specific_currency")},
        {"wave start", [](auto& h) { h.WaveStart(3, 1); }, ToBoth("WaveStart|3|1")},
        {"wave finish", [](auto& h) { h.WaveFinish(3, 1); }, ToBoth("WaveFinish|3|1")},
        {"custom", [](auto& h) { h.CustomEvent("rewarded", "shown"); }, ToBoth("CustomEvent|rewarded|shown")},
        {"restart is never reported", [](auto& h) { h.Restart(3, 40); }, {}},
    };
    // One stage can serve all the rows because none of them uses a report that is delayed or
    // limited to one per scene.
    Recorded stage;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.report(*stage.analytics);
        EXPECT_EQ(stage.Take(), c.calls);
    }
}

TEST(AnalyticsHandlerTest, ALevelFailIsReportedOncePerScene) {
    Recorded stage;
    stage.analytics->LevelFail(4, 60);
    stage.analytics->LevelFail(4, 61);
    // The limit is per scene and not per level: a fail on level 5 is dropped too once level 4 has
    // been reported.
    stage.analytics->LevelFail(5, 10);
    EXPECT_EQ(stage.Take(), ToBoth("FailLevel|4|60"));
    stage.Install();
    stage.analytics->LevelFail(4, 70);
    EXPECT_EQ(stage.Take(), ToBoth("FailLevel|4|70"));
}

TEST(AnalyticsHandlerTest, TheAdOutcomeIsReportedHalfASecondLaterAsClickedWatchedOrCanceled) {
    // Only the exact text "watched" counts as watched, and only that can turn into "clicked".
    // Every other text, "Watched" with a capital included, becomes "canceled", even after a click.
    const struct {
        const char* result;
        bool clickedBefore; // a rewarded ad the provider reported clicked has run
        const char* reported;
    } cases[] = {
        {"watched", true, "clicked"},    {"watched", false, "watched"},  {"canceled", true, "canceled"},
        {"canceled", false, "canceled"}, {"skipped", false, "canceled"}, {"Watched", true, "canceled"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.result) + (c.clickedBefore ? " after a click" : ""));
        // The fake provider is chosen because it reports a click for its rewarded ads, which the
        // simulated network never does.
        Recorded stage(AdsStage::Options{.ads = AdSettings(QuickNetwork(), AdMediationSettings::Provider::Fake)});
        if (c.clickedBefore) {
            // Nobody needs the answer here, so the callback is left empty. The frame after it is
            // required, since the click is taken in by the per-frame check and not by the call.
            stage.ads->ShowRewarded({}, std::string(AdPlacements::Revive));
            stage.Frames(1);
            ASSERT_TRUE(stage.ads->ReturnClickedReward());
        }
        stage.analytics->AdWatch("rewarded", "revive", c.result);
        // The two waits enclose the half second: nothing may be reported by 0.45 s and the outcome
        // must be there by 0.55 s, which leaves some frames of tolerance on both sides.
        stage.Seconds(0.45f);
        EXPECT_TRUE(stage.calls.empty()) << "not before half a second";
        stage.Seconds(0.1f);
        EXPECT_EQ(stage.Take(), ToBoth(std::string("AdsWatch|rewarded|revive|") + c.reported));
    }
}

TEST(AnalyticsHandlerTest, AnOfferReportedFromTheAdAnswerSeesTheClickOfThatAd) {
    // The answer comes before the front-end takes in the click; the delay is what lets "clicked" through.
    Recorded stage(AdsStage::Options{.ads = AdSettings(QuickNetwork(), AdMediationSettings::Provider::Fake)});
    AdsSystem& ads = *stage.ads;
    AnalyticsHandler& analytics = *stage.analytics;
    const std::string placement(AdPlacements::FreeLootbox);
    analytics.AdAvailable("rewarded", placement, ads.IsAvailableRV());
    analytics.AdStarted("rewarded", placement, "start");
    // Starts as true so that the later check for false also proves that the callback ran.
    bool clickedAtAnswer = true;
    ads.ShowRewarded(
        [&](bool watched) {
            clickedAtAnswer = ads.ReturnClickedReward();
            analytics.AdWatch("rewarded", placement, watched ? "watched" : "canceled");
        },
        placement);
    // One second covers the answer in the next frame and the half-second delay after it. The
    // callback holds references to locals, which are all still alive while this runs.
    stage.Seconds(1.0f);
    EXPECT_FALSE(clickedAtAnswer);
    // The callback passes "watched", yet "clicked" is expected: the click is looked up when the
    // delayed report is made and not when AdWatch is called.
    const std::vector<std::string> expected = {
        "first AdsAvailable|rewarded|free_lootbox|success", "second AdsAvailable|rewarded|free_lootbox|success",
        "first AdsStarted|rewarded|free_lootbox|start",     "second AdsStarted|rewarded|free_lootbox|start",
        "first AdsWatch|rewarded|free_lootbox|clicked",     "second AdsWatch|rewarded|free_lootbox|clicked",
    };
    EXPECT_EQ(stage.Take(), expected);
}

TEST(AnalyticsHandlerTest, AnOutcomeDueAfterTheSceneEndedIsDropped) {
    Recorded stage;
    stage.analytics->AdWatch("rewarded", "revive", "watched");
    // A plain scene load leaves the new handler without recorders, so a line in the list could
    // only come from the old handler's pending outcome.
    stage.LoadScene();
    stage.Seconds(1.0f);
    EXPECT_TRUE(stage.calls.empty());
}

TEST(AnalyticsHandlerTest, AFailingBackEndDoesNotKeepTheReportFromTheOthers) {
    // Only LevelStart throws; the empty operations are there because the interface requires them.
    class Failing final : public IAnalytics {
    public:
        void CustomEvent(const std::string&, const std::string&) override {}
        void LevelStart(int, const std::string&, int) override { throw std::runtime_error("sdk down"); }
        void LevelFinish(int, const std::string&, int, int, const std::string&, int) override {}
        void RateUs(const std::string&, int) override {}
        void WaveStart(int, int) override {}
        void WaveFinish(int, int) override {}
        void AdsAvailable(const std::string&, const std::string&, const std::string&) override {}
        void AdsStarted(const std::string&, const std::string&, const std::string&) override {}
        void AdsWatch(const std::string&, const std::string&, const std::string&) override {}
        void BuySkin(const std::string&, const std::string&, const std::string&, const std::string&) override {}
        void FailLevel(int, int) override {}
        void Restart(int, int) override {}
    };
    Recorded stage;
    std::vector<std::unique_ptr<IAnalytics>> providers;
    // The failing back-end goes first, so the recorder is reached only if the handler catches the
    // exception and carries on with the next one.
    providers.push_back(std::make_unique<Failing>());
    providers.push_back(std::make_unique<RecordingAnalytics>("second", stage.calls));
    stage.analytics->SetProviders(std::move(providers));
    // Set up before the report so that the expected error is announced when it is logged. Its text
    // ends with the message of the exception thrown above.
    testing::ExpectLogErrors expect{"analytics back-end: sdk down"};
    stage.analytics->LevelStart(1, "classic", 1);
    // A single line is expected because the new list of back-ends replaced both recorders
    // installed by the stage.
    EXPECT_EQ(stage.Take(), std::vector<std::string>{"second LevelStart|1|classic|1"});
}

} // namespace
} // namespace holdout
