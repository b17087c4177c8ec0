/*
 * Drives the simulated ad network through an engine stepped at a fixed rate and checks when ads
 * load, how they end and who is told. Each test builds an `AdNetwork`, calls `Init`, asks for a
 * load, steps until the ad is there and then shows it. Nothing is heard during the show call
 * itself; events arrive in later steps and land in `heard` with their frame number. Since time
 * moves only through `engine.Step`, waits turn into exact frame counts that the tests can compare.
 */
#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/platform/AdMediationSdkStandIn.h"
#include "engine/platform/SettingReachability.h"
#include "tests/support/LogCapture.h"

namespace holdout {
namespace {

using Sdk = AdMediationSdkStandIn;
using Viewer = AdNetworkSimulation::Viewer;

// Expected times in the tests are counted in these steps, 60 to a second. Changing the value means
// changing the frame numbers in the tables too.
constexpr float Frame = 1.0f / 60.0f;

// The key and ad unit names here are ones that `Init` accepts; the first test covers what it
// refuses.
AdMediationSettings Configured(AdNetworkSimulation network) {
    AdMediationSettings settings;
    settings.appKey = "5f3a9c0e1";
    settings.rewardedAdUnit = "rewarded_video";
    settings.interstitialAdUnit = "interstitial";
    settings.sdkName = "simulated";
    settings.network = network;
    return settings;
}

struct Heard {
    Sdk::Event event;
    Sdk::EventInfo info;
    long long frame;
};

// An engine with the simulated network stepped where the game steps it, and every event it delivers.
class AdNetwork {
public:
    // The seed goes to the engine, and the same seed gives the same fills. The connection starts
    // as reachable, so tests that do not touch it can load ads at once.
    explicit AdNetwork(AdNetworkSimulation network, std::uint64_t seed = 1) : engine(EngineConfig{.seed = seed}) {
        reachability = &engine.AddSystem(std::make_unique<SettingReachability>(true), {});
        sdk = &engine.AddSystem(std::make_unique<Sdk>(engine, Configured(network)), {FramePhase::Input});
        for (Sdk::Event event : {Sdk::Event::RewardedClosed, Sdk::Event::RewardedShowFailed,
                                 Sdk::Event::InterstitialClosed, Sdk::Event::InterstitialShowFailed}) {
            // The listener captures `this`, so an `AdNetwork` has to stay where it was built: a
            // copy or move would leave the callback writing to the old object.
            sdk->Subscribe(event, [this, event](const Sdk::EventInfo& info) {
                // The frame number at delivery lets a test subtract the frame of the show and get
                // the exact delay.
                heard.push_back({event, info, engine.GetTime().FrameCount()});
            });
        }
    }
    void Init() {
        sdk->Init(sdk->Settings().appKey, sdk->Settings().rewardedAdUnit, sdk->Settings().interstitialAdUnit);
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            engine.Step(Frame);
        }
    }
    // Adding one half rounds to the nearest frame. Without it a quotient that lands just under a
    // whole number, such as 119.99999 for two seconds, would lose a frame.
    void Seconds(float seconds) { Frames(static_cast<int>(seconds / Frame + 0.5f)); }
    // Frames until the rewarded ad is there; -1 if it never comes within `limit` frames.
    int FramesUntilRewarded(int limit) {
        // Counts from 1 because it steps before it looks: a result of 1 means the ad was there
        // after the first step. An ad that was ready before the call also gives 1.
        for (int i = 1; i <= limit; ++i) {
            engine.Step(Frame);
            if (sdk->IsRewardedVideoAvailable()) {
                return i;
            }
        }
        return -1;
    }

    // Owns both systems; the two pointers below only refer to them and are valid as long as the
    // engine is.
    Engine engine;
    SettingReachability* reachability = nullptr;
    Sdk* sdk = nullptr;
    std::vector<Heard> heard;
};

// A fill rate of 1 makes each load succeed, so tests have no chance in them unless they change it.
// In frames, a load takes 60, a retry wait 120, a rewarded ad 180, an interstitial 120 and an
// early close 60.
AdNetworkSimulation Network(Viewer viewer = Viewer::Watch) {
    AdNetworkSimulation network;
    network.fillRate = 1.0f;
    network.loadSeconds = 1.0f;
    network.retrySeconds = 2.0f;
    network.rewardedSeconds = 3.0f;
    network.interstitialSeconds = 2.0f;
    network.closeAfterSeconds = 1.0f;
    network.viewer = viewer;
    return network;
}

TEST(AdMediationSdkStandInTest, InitialisesOnlyWithAWellFormedKeyAndAdUnits) {
    // Each refused row breaks one thing: upper case, one character too few, one too many, a letter
    // past f, an empty ad unit, or a space in one.
    const struct {
        const char* key;
        const char* rewarded;
        const char* interstitial;
        bool initialised;
    } cases[] = {
        {"5f3a9c0e1", "rewarded_video", "interstitial", true},  {"5F3A9C0E1", "rewarded_video", "interstitial", false},
        {"5f3a9c0e", "rewarded_video", "interstitial", false},  {"5f3a9c0e1a", "rewarded_video", "interstitial", false},
        {"5f3a9c0eg", "rewarded_video", "interstitial", false}, {"5f3a9c0e1", "", "interstitial", false},
        {"5f3a9c0e1", "rewarded video", "interstitial", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " / " + c.rewarded);
        // Begins before the network is built, so the check for the key also covers what is logged
        // during construction.
        testing::LogCapture log;
        AdNetwork network(Network());
        network.sdk->Init(c.key, c.rewarded, c.interstitial);
        EXPECT_EQ(network.sdk->IsInitialized(), c.initialised);
        EXPECT_EQ(network.sdk->ValidateIntegration(), c.initialised);
        network.sdk->LoadRewardedVideo();
        // Twice the load time, so a missing ad means that the load was refused and not that it is
        // still under way.
        network.Seconds(2.0f);
        EXPECT_EQ(network.sdk->IsRewardedVideoAvailable(), c.initialised);
        EXPECT_FALSE(log.Contains(c.key)) << "the app key is logged masked";
    }
}

TEST(AdMediationSdkStandInTest, AnAdIsAvailableOnceItsLoadTimeHasPassed) {
    const struct {
        float loadSeconds;
        int frames;
    } cases[] = {{0.0f, 1}, {0.5f, 30}, {2.0f, 120}};
    // Half a second is 30 frames and two seconds are 120. A load time of zero still takes one
    // frame, because an ad becomes available only in a step.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.loadSeconds);
        AdNetworkSimulation settings = Network();
        settings.loadSeconds = c.loadSeconds;
        AdNetwork network(settings);
        network.Init();
        EXPECT_FALSE(network.sdk->IsRewardedVideoAvailable());
        network.sdk->LoadRewardedVideo();
        network.sdk->LoadRewardedVideo(); // a second ask while loading changes nothing
        EXPECT_EQ(network.FramesUntilRewarded(600), c.frames);
        EXPECT_FALSE(network.sdk->IsInterstitialReady()) << "each format loads on its own";
        EXPECT_EQ(network.sdk->LoadsStarted(), 1);
    }
}

TEST(AdMediationSdkStandInTest, FillRateDecidesWhetherALoadFindsAnAdAndMissesAreRetried) {
    {
        AdNetworkSimulation settings = Network();
        settings.fillRate = 0.0f;
        AdNetwork network(settings);
        network.Init();
        network.sdk->LoadRewardedVideo();
        // 1200 frames leave room for seven loads, ending at frames 60, 240, 420 and so on up to
        // 1140, and each of them misses.
        EXPECT_EQ(network.FramesUntilRewarded(1200), -1) << "an empty network never fills";
    }
    // A half-filling network: the first load misses or hits by the seed, and a miss comes back later.
    std::vector<int> firstFill;
    for (std::uint64_t seed = 1; seed <= 8; ++seed) {
        AdNetworkSimulation settings = Network();
        settings.fillRate = 0.5f;
        AdNetwork network(settings, seed);
        network.Init();
        network.sdk->LoadRewardedVideo();
        // Allows one minute, or 3600 frames, which is enough for about twenty misses in a row.
        firstFill.push_back(network.FramesUntilRewarded(60 * 60));
        AdNetwork again(settings, seed);
        again.Init();
        again.sdk->LoadRewardedVideo();
        EXPECT_EQ(again.FramesUntilRewarded(60 * 60), firstFill.back()) << "the seed decides, so runs repeat";
    }
    EXPECT_NE(std::count(firstFill.begin(), firstFill.end(), 60), 0) << "some first loads fill";
    // A miss retries after retrySeconds and loads again: 1 s + (2 s + 1 s) per miss.
    EXPECT_NE(std::count_if(firstFill.begin(), firstFill.end(), [](int f) { return f > 60; }), 0);
    for (int frames : firstFill) {
        // One miss gives 60 + 180 = 240 and two give 420. A run that never filled would hold -1
        // and fail here as well, since -61 % 180 is -61 in C++.
        EXPECT_EQ((frames - 60) % 180, 0) << frames;
    }
}

TEST(AdMediationSdkStandInTest, NoAdLoadsWithoutAConnectionUntilItComesBack) {
    AdNetwork network(Network());
    network.Init();
    network.reachability->SetReachable(false);
    network.sdk->LoadRewardedVideo();
    network.Seconds(5.0f);
    EXPECT_FALSE(network.sdk->IsRewardedVideoAvailable());
    network.reachability->SetReachable(true);
    // Four seconds cover a whole retry wait of two seconds and the one second load after it,
    // wherever in the cycle the connection returns.
    EXPECT_NE(network.FramesUntilRewarded(4 * 60), -1) << "the next retry finds one";
}

TEST(AdMediationSdkStandInTest, TheViewerSettingDecidesHowEachAdEnds) {
    using E = Sdk::Event;
    const struct {
        const char* name;
        Sdk::Format format;
        Viewer viewer;
        E event;
        bool completed;
        bool clicked;
        int framesAfterShow; // when the event is heard
    } cases[] = {
        {"rewarded watched", Sdk::Format::RewardedVideo, Viewer::Watch, E::RewardedClosed, true, false, 180},
        {"rewarded closed early", Sdk::Format::RewardedVideo, Viewer::CloseEarly, E::RewardedClosed, false, false, 60},
        {"rewarded clicked", Sdk::Format::RewardedVideo, Viewer::Click, E::RewardedClosed, true, true, 180},
        {"rewarded not shown", Sdk::Format::RewardedVideo, Viewer::FailToShow, E::RewardedShowFailed, false, false, 1},
        {"interstitial watched", Sdk::Format::Interstitial, Viewer::Watch, E::InterstitialClosed, true, false, 120},
        {"interstitial closed early", Sdk::Format::Interstitial, Viewer::CloseEarly, E::InterstitialClosed, false,
         false, 60},
        {"interstitial not shown", Sdk::Format::Interstitial, Viewer::FailToShow, E::InterstitialShowFailed, false,
         false, 1},
    };
    // Frame counts follow from the settings in `Network`: a rewarded ad watched to the end takes 3
    // s, or 180 frames, and one closed early 1 s, or 60. A click does not shorten the ad, and a
    // failed show is heard in the very next step.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AdNetwork network(Network(c.viewer));
        network.Init();
        const bool rewarded = c.format == Sdk::Format::RewardedVideo;
        rewarded ? network.sdk->LoadRewardedVideo() : network.sdk->LoadInterstitial();
        // Exactly the load time, so the ad has only just arrived when it is shown.
        network.Seconds(1.0f);
        ASSERT_TRUE(rewarded ? network.sdk->IsRewardedVideoAvailable() : network.sdk->IsInterstitialReady());
        const long long shownAt = network.engine.GetTime().FrameCount();
        rewarded ? network.sdk->ShowRewardedVideo("revive") : network.sdk->ShowInterstitial("finish_wave");
        EXPECT_TRUE(network.heard.empty()) << "events come from the frame step, never from inside the call";
        EXPECT_FALSE(rewarded ? network.sdk->IsRewardedVideoAvailable() : network.sdk->IsInterstitialReady())
            << "a shown ad is used up";
        // Longer than the longest ad, so the size check below also shows that no second event
        // follows the first.
        network.Seconds(5.0f);
        ASSERT_EQ(network.heard.size(), 1u);
        const Heard& heard = network.heard.front();
        EXPECT_EQ(heard.event, c.event);
        EXPECT_EQ(heard.info.placement, rewarded ? "revive" : "finish_wave");
        EXPECT_EQ(heard.info.completed, c.completed);
        EXPECT_EQ(heard.info.clicked, c.clicked);
        EXPECT_EQ(heard.frame - shownAt, c.framesAfterShow);
        EXPECT_FALSE(network.sdk->GetCard().showing);
    }
}

TEST(AdMediationSdkStandInTest, AShowWithoutAnAdFailsAtTheNextStep) {
    AdNetwork network(Network());
    network.Init();
    network.sdk->ShowRewardedVideo("revive");
    network.sdk->ShowInterstitial("finish_wave");
    EXPECT_TRUE(network.heard.empty());
    network.Frames(1);
    // Both failures are delivered in the same step, in the order in which the shows were asked
    // for.
    ASSERT_EQ(network.heard.size(), 2u);
    EXPECT_EQ(network.heard[0].event, Sdk::Event::RewardedShowFailed);
    EXPECT_EQ(network.heard[1].event, Sdk::Event::InterstitialShowFailed);
    EXPECT_EQ(network.heard[0].info.error, "no ad is loaded");

    // One ad at a time: the interstitial cannot come up over a rewarded ad.
    network.heard.clear();
    network.sdk->LoadRewardedVideo();
    network.sdk->LoadInterstitial();
    network.Seconds(1.0f);
    network.sdk->ShowRewardedVideo("revive");
    network.sdk->ShowInterstitial("finish_wave");
    network.Frames(1);
    // One frame into a three second rewarded ad its own event is still to come, so the only thing
    // heard is the refusal of the interstitial.
    ASSERT_EQ(network.heard.size(), 1u);
    EXPECT_EQ(network.heard[0].event, Sdk::Event::InterstitialShowFailed);
    EXPECT_TRUE(network.sdk->IsInterstitialReady()) << "the refused interstitial is still there";
}

TEST(AdMediationSdkStandInTest, TheCardShowsThePlacementAndCountsDownInUnscaledTime) {
    AdNetwork network(Network());
    network.Init();
    network.sdk->LoadRewardedVideo();
    network.Seconds(1.0f);
    network.engine.GetTime().SetTimeScale(0.0f); // the game's own clocks stand still; the ad does not
    network.sdk->ShowRewardedVideo("double_earn");
    // Held by reference so that the later check of `secondsLeft` sees the countdown move; a copy
    // would stay at its first value.
    const Sdk::Card& card = network.sdk->GetCard();
    EXPECT_TRUE(card.showing);
    EXPECT_EQ(card.format, Sdk::Format::RewardedVideo);
    EXPECT_EQ(card.placement, "double_earn");
    EXPECT_FLOAT_EQ(card.seconds, 3.0f);
    network.Seconds(1.0f);
    EXPECT_NEAR(card.secondsLeft, 2.0f, 1e-3f);
    // The player taps the close button before the end: no reward.
    network.sdk->Close();
    // `Close` only ends the ad; the event follows in the next step. The viewer is set to watch to
    // the end, so the missing completion comes from the close alone.
    network.Frames(1);
    ASSERT_EQ(network.heard.size(), 1u);
    EXPECT_FALSE(network.heard[0].info.completed);
}

TEST(AdMediationSdkStandInTest, TheApplicationPauseHookHoldsTheAdOnScreen) {
    AdNetwork network(Network());
    network.Init();
    network.sdk->LoadRewardedVideo();
    network.Seconds(1.0f);
    network.sdk->ShowRewardedVideo("revive");
    network.sdk->OnApplicationPause(true);
    // More than three times the length of the ad, so it would have ended long ago if the pause did
    // not stop its clock.
    network.Seconds(10.0f);
    EXPECT_TRUE(network.heard.empty());
    EXPECT_TRUE(network.sdk->GetCard().showing);
    network.sdk->OnApplicationPause(false);
    // The pause began before any frame of the ad had passed, so the full three seconds are still
    // needed to complete it.
    network.Seconds(3.0f);
    ASSERT_EQ(network.heard.size(), 1u);
    EXPECT_TRUE(network.heard[0].info.completed);
}

TEST(AdMediationSdkStandInTest, UnsubscribedListenersHearNothingAndAFailingOneDoesNotStopTheOthers) {
    AdNetwork network(Network());
    network.Init();
    int removedHeard = 0;
    int afterThrowHeard = 0;
    const int removed = network.sdk->Subscribe(Sdk::Event::RewardedShowFailed, [&](const auto&) { ++removedHeard; });
    // Declared before the subscription because the listener needs its own id. The lambda captures
    // the variable by reference and runs only in a later step, when the id has been assigned.
    int selfRemoving = 0;
    // Removes itself and then throws while the event is being delivered, so the listeners after it
    // must still be reached although the list has changed.
    selfRemoving = network.sdk->Subscribe(Sdk::Event::RewardedShowFailed, [&](const auto&) {
        network.sdk->Unsubscribe(selfRemoving);
        throw std::runtime_error("listener failed");
    });
    network.sdk->Subscribe(Sdk::Event::RewardedShowFailed, [&](const auto&) { ++afterThrowHeard; });
    // Three from this test and the one that `AdNetwork` subscribes for itself. The count falls to
    // 3 with the explicit removal and to 2 once the throwing listener has removed itself.
    EXPECT_EQ(network.sdk->ListenerCount(Sdk::Event::RewardedShowFailed), 4);
    network.sdk->Unsubscribe(removed);
    EXPECT_EQ(network.sdk->ListenerCount(Sdk::Event::RewardedShowFailed), 3);

    testing::LogCapture log;
    // No ad was ever loaded, so each show fails in the next step, which is a quick way to raise
    // the same event twice.
    network.sdk->ShowRewardedVideo("revive");
    network.Frames(1);
    network.sdk->ShowRewardedVideo("revive");
    network.Frames(1);
    EXPECT_EQ(removedHeard, 0);
    EXPECT_EQ(afterThrowHeard, 2);
    EXPECT_EQ(network.sdk->ListenerCount(Sdk::Event::RewardedShowFailed), 2);
    EXPECT_TRUE(log.Contains("listener failed"));
}

} // namespace
} // namespace holdout
