/*
 * Runs the ads front-end of a scene against a fake provider, a simulated ad network or no network
 * at all, and checks what its callers are told. A test builds a stage with chosen settings, loads
 * a scene, asks for an ad and then steps simulated time, because many answers come frames or
 * seconds after the call. The recorder passed as callback keeps each answer, so a test can tell a
 * missing or repeated answer from a wrong one. Scene loads in mid-ad show which state belongs to
 * the scene and which to the engine.
 */
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/base/AdPlacements.h"
#include "game/monetisation/FakeAdsProvider.h"
#include "game/monetisation/NetworkAdsProvider.h"
#include "tests/game/monetisation/MonetisationTestSupport.h"
#include "tests/support/LogCapture.h"

namespace holdout {
namespace {

using monetisationtest::AdSettings;
using monetisationtest::AdsStage;
using monetisationtest::Answers;
using monetisationtest::QuickNetwork;
using Viewer = AdNetworkSimulation::Viewer;

const std::string Revive(AdPlacements::Revive);
const std::string FinishWave(AdPlacements::FinishWave);

// The viewer decides how the simulated ad ends, so one setting picks the outcome a test wants,
// such as CloseEarly for a rewarded ad that answers false.
AdsStage::Options WithViewer(Viewer viewer) {
    return AdsStage::Options{.ads = AdSettings(QuickNetwork(viewer))};
}

AdsStage::Options WithFakeProvider() {
    return AdsStage::Options{.ads = AdSettings(QuickNetwork(), AdMediationSettings::Provider::Fake)};
}

// A stage whose first scene is loaded and whose first ads have had time to load.
class LoadedStage : public AdsStage {
public:
    // The scene must be loaded before time runs, since the second that follows is what gives the
    // first ads time to load. The engine is handed to the member recorder because tests compare
    // its frame numbers; recorders made inside the tests go without it and are checked by value
    // only.
    explicit LoadedStage(Options options = {}) : AdsStage(std::move(options)) {
        LoadScene();
        Seconds(1.0f);
        answers.engine = &engine;
    }
    Answers answers;
};

TEST(AdsSystemTest, WithoutAConnectionTheRewardedAnswerIsFalseBeforeShowRewardedReturns) {
    LoadedStage stage(WithFakeProvider());
    // A click is produced first, while there is still a connection, so that the last check has a
    // remembered click that the refused ad could wrongly clear.
    stage.ads->ShowRewarded(stage.answers.Callback(), Revive);
    stage.Frames(1);
    ASSERT_TRUE(stage.ads->ReturnClickedReward()) << "the fake provider reports a click";

    stage.reachability->SetReachable(false);
    EXPECT_FALSE(stage.ads->IsAvailableRV());
    EXPECT_TRUE(stage.ads->IsAvailableInter()) << "interstitials do not look at the connection";
    Answers offline;
    stage.ads->ShowRewarded(offline.Callback(), Revive);
    EXPECT_EQ(offline.values, std::vector<bool>{false}) << "answered inside the call";
    // The answer already came inside the call, so these frames are here to expose a second one
    // from the per-frame check.
    stage.Frames(5);
    EXPECT_EQ(offline.values, std::vector<bool>{false}) << "and only once";
    EXPECT_TRUE(stage.ads->ReturnClickedReward()) << "an ad that never ran leaves the last click as it was";
}

TEST(AdsSystemTest, OfTwoShowRewardedInOneFrameOnlyTheSecondIsAnswered) {
    // The second request takes the place of the first, whose callback is then never run. With the
    // fake provider the second succeeds; with the network the first call has already taken the
    // loaded ad, so the second is answered false.
    const struct {
        const char* provider;
        AdsStage::Options options;
        bool secondAnswer; // the network has used its one ad on the first call
    } cases[] = {{"fake", WithFakeProvider(), true}, {"network", WithViewer(Viewer::Watch), false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.provider);
        LoadedStage stage(c.options);
        Answers first;
        Answers second;
        stage.ads->ShowRewarded(first.Callback(), Revive);
        stage.ads->ShowRewarded(second.Callback(), Revive);
        // Five seconds let the first network ad run to its end as well, so an answer wrongly
        // routed to the first callback would show up here.
        stage.Seconds(5.0f);
        EXPECT_TRUE(first.values.empty());
        EXPECT_EQ(second.values, std::vector<bool>{c.secondAnswer});
        EXPECT_FALSE(stage.ads->IsWaitingForRewarded());
    }
}

TEST(AdsSystemTest, TheFakeProviderSucceedsAtOnceAndCountsAsClicked) {
    LoadedStage stage(WithFakeProvider());
    ASSERT_NE(dynamic_cast<FakeAdsProvider*>(stage.Provider()), nullptr) << "chosen by settings/ads.json";
    EXPECT_TRUE(stage.ads->IsAvailableRV());
    EXPECT_TRUE(stage.ads->IsAvailableInter());
    EXPECT_FALSE(stage.ads->ReturnClickedReward());

    stage.ads->ShowRewarded(stage.answers.Callback(), Revive);
    EXPECT_TRUE(stage.answers.values.empty()) << "the answer comes from the per-frame check";
    // The answer is due exactly one frame after the request: asked in frame 61, it is recorded in
    // frame 62. Stepping three frames instead of one also shows that it isn't repeated.
    const long long asked = stage.Frame();
    stage.Frames(3);
    EXPECT_EQ(stage.answers.values, std::vector<bool>{true});
    EXPECT_EQ(stage.answers.frames, std::vector<long long>{asked + 1});
    EXPECT_TRUE(stage.ads->ReturnClickedReward());

    Answers inter;
    // No frame is stepped before the check, so the fake provider's interstitial is answered inside
    // ShowInter, unlike its rewarded ad.
    stage.ads->ShowInter(inter.Callback(), FinishWave);
    EXPECT_EQ(inter.values, std::vector<bool>{true});
}

TEST(AdsSystemTest, ARewardedAdIsAnsweredInTheFrameTheNetworkReportsItsEnd) {
    // A click still earns the reward, while closing early or failing to show doesn't. The answer
    // carries only that yes or no.
    const struct {
        Viewer viewer;
        bool answer;
    } cases[] = {
        {Viewer::Watch, true}, {Viewer::Click, true}, {Viewer::CloseEarly, false}, {Viewer::FailToShow, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(AdNetworkSimulation::ViewerNames[static_cast<int>(c.viewer)]);
        LoadedStage stage(WithViewer(c.viewer));
        std::vector<long long> endFrames;
        // An ad ends with one of these two events depending on the viewer, so both are watched and
        // whichever fires notes its frame. Comparing the whole lists later demands as many answers
        // as end events, each in the same frame.
        for (auto event :
             {AdMediationSdkStandIn::Event::RewardedClosed, AdMediationSdkStandIn::Event::RewardedShowFailed}) {
            stage.sdk->Subscribe(event, [&](const auto&) { endFrames.push_back(stage.Frame()); });
        }
        ASSERT_TRUE(stage.ads->IsAvailableRV());
        stage.ads->ShowRewarded(stage.answers.Callback(), Revive);
        EXPECT_TRUE(stage.ads->IsWaitingForRewarded());
        stage.Seconds(4.0f);
        EXPECT_EQ(stage.answers.values, std::vector<bool>{c.answer});
        EXPECT_EQ(stage.answers.frames, endFrames);
        EXPECT_FALSE(stage.ads->ReturnClickedReward()) << "the network never reports a click";
        stage.Seconds(1.0f);
        EXPECT_TRUE(stage.ads->IsAvailableRV()) << "the next ad was loaded after the end";
    }
}

TEST(AdsSystemTest, AnInterstitialIsAnsweredByTheNetworksEndEvent) {
    // Closing an interstitial early still answers true, where a rewarded ad would answer false.
    // Only an ad that was never shown gives false.
    const struct {
        const char* name;
        Viewer viewer;
        bool loaded;
        bool answer;
    } cases[] = {
        {"watched", Viewer::Watch, true, true},
        {"closed early", Viewer::CloseEarly, true, true},
        {"not shown", Viewer::FailToShow, true, false},
        {"none loaded", Viewer::Watch, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The plain stage is used because LoadedStage always waits a second, which would leave no
        // way to reach the "none loaded" case.
        AdsStage stage(WithViewer(c.viewer));
        stage.LoadScene();
        Answers answers;
        if (c.loaded) {
            stage.Seconds(1.0f);
        }
        EXPECT_EQ(stage.ads->IsAvailableInter(), c.loaded);
        stage.ads->ShowInter(answers.Callback(), FinishWave);
        // This holds for the refused case too: with no ad loaded, false arrives in a later frame
        // and not inside the call.
        EXPECT_TRUE(answers.values.empty());
        stage.Seconds(3.0f);
        EXPECT_EQ(answers.values, std::vector<bool>{c.answer});
        stage.Seconds(1.0f);
        EXPECT_TRUE(stage.ads->IsAvailableInter()) << "the next interstitial was loaded";
    }
}

TEST(AdsSystemTest, AnswersDueAfterTheSceneEndedAreNeverGiven) {
    LoadedStage stage(WithViewer(Viewer::Watch));
    Answers rewarded;
    Answers inter;
    stage.ads->ShowRewarded(rewarded.Callback(), Revive);
    stage.ads->ShowInter(inter.Callback(), FinishWave); // refused: the rewarded ad is on screen
    stage.Frames(1);
    EXPECT_EQ(inter.values, std::vector<bool>{false});

    Answers lateInter;
    // A second stage is needed because the rewarded ad occupies the screen of the first, where an
    // interstitial would be refused at once instead of being cut off by a scene change.
    LoadedStage second(WithViewer(Viewer::Watch));
    second.ads->ShowInter(lateInter.Callback(), FinishWave);
    second.LoadScene(); // the next scene comes while the interstitial is up
    stage.LoadScene();
    // Each stage has its own engine and clock, so both must be stepped past the end of their ads
    // before silence proves anything.
    stage.Seconds(5.0f);
    second.Seconds(5.0f);
    EXPECT_TRUE(rewarded.values.empty());
    EXPECT_TRUE(lateInter.values.empty());
    EXPECT_TRUE(second.sdk->IsInterstitialReady()) << "the provider still loads the next one";
}

TEST(AdsSystemTest, TheProviderIsMadeOnceAndKeptAcrossScenes) {
    // The capture starts before the stage exists so that messages logged while the provider is set
    // up are seen.
    testing::LogCapture log;
    AdsStage stage;
    stage.LoadScene();
    IAdsProvider* first = stage.Provider();
    ASSERT_NE(dynamic_cast<NetworkAdsProvider*>(first), nullptr);
    stage.LoadScene();
    stage.LoadScene();
    EXPECT_EQ(stage.Provider(), first);
    EXPECT_TRUE(stage.sdk->IsInitialized());
    EXPECT_FALSE(log.Contains("already initialised"));
    // After three scene loads a single listener per event shows that the provider didn't subscribe
    // again; a second subscription would handle every ad end twice.
    EXPECT_EQ(stage.sdk->ListenerCount(AdMediationSdkStandIn::Event::RewardedClosed), 1);
    EXPECT_EQ(stage.sdk->ListenerCount(AdMediationSdkStandIn::Event::InterstitialShowFailed), 1);
    EXPECT_TRUE(log.Contains("info: ad mediation sdk: integration complete"));

    // The first stage is still alive here, so the two providers can't share an address by reuse of
    // memory and the pointer comparison is meaningful.
    AdsStage other;
    other.LoadScene();
    EXPECT_NE(other.Provider(), first) << "another engine has its own";
}

TEST(AdsSystemTest, TheApplicationPauseReachesTheNetwork) {
    LoadedStage stage;
    // No frame is stepped between the change and the check, so the pause has to reach the SDK
    // within the call.
    stage.engine.SetApplicationPaused(true);
    EXPECT_TRUE(stage.sdk->IsPaused());
    stage.engine.SetApplicationPaused(false);
    EXPECT_FALSE(stage.sdk->IsPaused());
}

TEST(AdsSystemTest, WithoutAnAdNetworkNothingIsAvailableAndEveryShowAnswersFalse) {
    testing::LogCapture log;
    LoadedStage stage(AdsStage::Options{.withSdk = false});
    EXPECT_FALSE(stage.ads->IsAvailableRV());
    EXPECT_FALSE(stage.ads->IsAvailableInter());
    // Both shows are checked without stepping a frame, so with no SDK the refusal comes inside the
    // call.
    stage.ads->ShowRewarded(stage.answers.Callback(), Revive);
    Answers inter;
    stage.ads->ShowInter(inter.Callback(), FinishWave);
    EXPECT_EQ(stage.answers.values, std::vector<bool>{false});
    EXPECT_EQ(inter.values, std::vector<bool>{false});
    EXPECT_TRUE(log.Contains("no ad-mediation SDK"));
}

TEST(AdsSystemTest, EveryPlacementNameIsDistinctAndLowerCase) {
    // Both lists are joined so that a name used for a rewarded and an interstitial placement
    // counts twice and fails. The expected total of 8 has to be changed along with the lists.
    std::vector<std::string_view> all(std::begin(AdPlacements::Rewarded), std::end(AdPlacements::Rewarded));
    all.insert(all.end(), std::begin(AdPlacements::Interstitial), std::end(AdPlacements::Interstitial));
    EXPECT_EQ(all.size(), 8u);
    for (std::string_view name : all) {
        EXPECT_EQ(std::count(all.begin(), all.end(), name), 1) << name;
        EXPECT_TRUE(AdMediationSettings::IsValidSdkName(name)) << name; // lower-case, no spaces
    }
}

} // namespace
} // namespace holdout
