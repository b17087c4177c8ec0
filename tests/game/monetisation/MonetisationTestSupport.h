/*
 * Sets up an engine with simulated ad, event and analytics services, and gives tests a
 * frame-by-frame hold on its clock. The stage first fills the engine with its systems; LoadScene
 * then builds one object carrying the ad front-end and the analytics handler, and until it runs
 * the pointers to those two are null. Tests move time with Frames or Seconds, and Answers keeps
 * what a callback was told together with the frame it came in.
 */
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/AdMediationSdkStandIn.h"
#include "engine/platform/EventReportingSdkStandIn.h"
#include "engine/platform/GameAnalyticsSdkStandIn.h"
#include "engine/platform/SettingReachability.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "framework/di/MonoDI.h"
#include "framework/waits/WaitSystem.h"
#include "game/monetisation/AdsProviderSlot.h"
#include "game/monetisation/AdsSystem.h"
#include "game/monetisation/AnalyticsHandler.h"

namespace holdout::monetisationtest {

// A fill rate of 1 answers each request with an ad, and whole seconds keep the frame sums simple:
// a one-second load is about 60 frames at AdsStage's step. Closing after one second falls well
// inside both the three-second rewarded ad and the two-second interstitial.
inline AdNetworkSimulation QuickNetwork(AdNetworkSimulation::Viewer viewer = AdNetworkSimulation::Viewer::Watch) {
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

inline AdMediationSettings AdSettings(AdNetworkSimulation network = QuickNetwork(),
                                      AdMediationSettings::Provider provider = AdMediationSettings::Provider::Network) {
    AdMediationSettings settings;
    settings.appKey = "5f3a9c0e1";
    settings.rewardedAdUnit = "rewarded_video";
    settings.interstitialAdUnit = "interstitial";
    settings.sdkName = "simulated";
    settings.provider = provider;
    settings.network = network;
    return settings;
}

// An engine with the platform stand-ins the game composes (the ad network stepped where the game steps
// it), and scenes whose system object carries the ad front-end and the analytics handler.
class AdsStage {
public:
    static constexpr float FrameSeconds = 1.0f / 60.0f;

    struct Options {
        bool withSdk = true;
        AdMediationSettings ads = AdSettings();
        std::uint64_t seed = 1;
    };

    // Delegates instead of giving the other constructor a default argument, because the member
    // defaults of Options cannot be used in a default argument while AdsStage is still incomplete.
    AdsStage() : AdsStage(Options{}) {}
    explicit AdsStage(Options options) : engine(EngineConfig{.seed = options.seed}) {
        engine.SetPreferences(std::make_unique<MemoryPreferenceStore>());
        reachability = &engine.AddSystem(std::make_unique<SettingReachability>(true), {});
        if (options.withSdk) {
            // The engine owns the system and the stage only borrows its address. With withSdk
            // false the pointer stays null, so such tests must not go through sdk.
            sdk = &engine.AddSystem(std::make_unique<AdMediationSdkStandIn>(engine, options.ads), {FramePhase::Input});
        }
        events = &engine.AddSystem(std::make_unique<EventReportingSdkStandIn>(), {});
        gameAnalytics = &engine.AddSystem(std::make_unique<GameAnalyticsSdkStandIn>(), {});
    }

    // A fresh scene as content loading builds it, one frame in so the start pass has run.
    void LoadScene() {
        Scene& scene = engine.LoadEmptyScene();
        GameObject& system = scene.CreateUnderConstruction("System", nullptr);
        system.AddComponent<MonoDI>();
        system.AddComponent<WaitSystem>();
        // These two belong to the scene, so another LoadScene points them at the new components
        // and addresses copied earlier must not be used again.
        ads = &system.AddComponent<AdsSystem>();
        analytics = &system.AddComponent<AnalyticsHandler>();
        scene.FinishConstruction({&system});
        Frames(1);
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            engine.Step(FrameSeconds);
        }
    }
    // Adding a half rounds to the nearest frame: a quotient of 59.9999 would otherwise be cut to
    // 59 frames, while 0.51 seconds is 30.6 frames and becomes 31.
    void Seconds(float seconds) { Frames(static_cast<int>(seconds / FrameSeconds + 0.5f)); }
    long long Frame() const { return engine.GetTime().FrameCount(); }
    IAdsProvider* Provider() { return AdsProviderSlot::Of(engine).Get(); }

    Engine engine;
    SettingReachability* reachability = nullptr;
    AdMediationSdkStandIn* sdk = nullptr;
    EventReportingSdkStandIn* events = nullptr;
    GameAnalyticsSdkStandIn* gameAnalytics = nullptr;
    AdsSystem* ads = nullptr;
    AnalyticsHandler* analytics = nullptr;
};

// Every answer one caller got, with the frame it came in.
struct Answers {
    // Both lists grow together, so values[i] was received in frames[i].
    std::vector<bool> values;
    std::vector<long long> frames;
    // Optional; while it is null each answer is filed under frame 0.
    const Engine* engine = nullptr;

    // The callback keeps the address of this object, so the object has to stay in place and
    // outlive whoever holds the callback.
    std::function<void(bool)> Callback() {
        return [this](bool value) {
            values.push_back(value);
            frames.push_back(engine != nullptr ? engine->GetTime().FrameCount() : 0);
        };
    }
};

} // namespace holdout::monetisationtest
