#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/IEngineSystem.h"
#include "engine/platform/AdMediationSettings.h"

namespace holdout {

class Engine;

// Where the ad-mediation SDK would be: a simulated ad network with the SDK's shape. It is initialised
// with the app key and the two ad units, loads one rewarded ad and one interstitial at a time, answers
// availability and readiness, shows an ad for a placement and reports its end through four events.
//
// Everything moves with the frames: loads and ads count unscaled frame time in the Input phase (the
// game's time scale and pause do not stop an ad), and whether a load finds an ad is drawn from the
// engine's seeded random service, so a run repeats exactly. Events are delivered from that step, on
// the main thread, never from inside the call that caused them.
//
// In a window the showing ad is a full-screen card: the renderer reads Card() and calls Close() or
// Click() for the player's taps. A headless run has no one to tap, so the viewer setting decides.
class AdMediationSdkStandIn final : public IEngineSystem {
public:
    enum class Format { RewardedVideo, Interstitial };
    enum class Event { RewardedClosed, RewardedShowFailed, InterstitialClosed, InterstitialShowFailed };

    struct EventInfo {
        Format format = Format::RewardedVideo;
        std::string placement;
        // Closed events: whether the ad ran to its end (for a rewarded ad, whether the reward was earned)
        // and whether the viewer tapped it.
        bool completed = false;
        bool clicked = false;
        // Show-failed events: why.
        std::string error;
    };
    using Listener = std::function<void(const EventInfo&)>;

    // What the card on screen shows; `showing` is false when no ad is up.
    struct Card {
        bool showing = false;
        Format format = Format::RewardedVideo;
        std::string placement;
        float secondsLeft = 0.0f;
        float seconds = 0.0f;
    };

    AdMediationSdkStandIn(Engine& engine, AdMediationSettings settings);
    ~AdMediationSdkStandIn() override;
    AdMediationSdkStandIn(const AdMediationSdkStandIn&) = delete;
    AdMediationSdkStandIn& operator=(const AdMediationSdkStandIn&) = delete;

    void Step(FramePhase phase, float deltaTime) override;

    const AdMediationSettings& Settings() const { return _settings; }
    // What the network does from now on (a test or tool switching the viewer mid-run).
    void SetSimulation(const AdNetworkSimulation& simulation) { _settings.network = simulation; }

    // Refused (logged, nothing loads) with a malformed key or ad unit. A second call is ignored.
    void Init(std::string_view appKey, std::string_view rewardedAdUnit, std::string_view interstitialAdUnit);
    bool IsInitialized() const { return _initialized; }
    // Logs whether the set-up is complete; true when it is.
    bool ValidateIntegration() const;

    // Starts loading, unless an ad of that format is loaded or loading already.
    void LoadRewardedVideo();
    void LoadInterstitial();
    bool IsRewardedVideoAvailable() const;
    bool IsInterstitialReady() const;

    // Shows the loaded ad; without one (or while another ad is up) the show-failed event follows.
    void ShowRewardedVideo(std::string_view placement);
    void ShowInterstitial(std::string_view placement);

    // Returns an id for Unsubscribe. A listener added while an event is delivered first hears the next
    // one; a listener removed meanwhile is not called again.
    int Subscribe(Event event, Listener listener);
    void Unsubscribe(int id);
    int ListenerCount(Event event) const;

    // The app went to the background (true) or came back: an ad on screen and the loads stand still.
    void OnApplicationPause(bool paused);
    bool IsPaused() const { return _paused; }

    const Card& GetCard() const { return _card; }
    // The player's taps on the card in a window.
    void Close();
    void Click();

    // Reads as expired once this SDK is gone, for holders that may outlive it during engine shutdown.
    std::weak_ptr<const void> Lifetime() const { return _lifetime; }

    int LoadsStarted() const { return _loadsStarted; }
    int AdsShown() const { return _adsShown; }

    // An ad covers the screen: nothing under it can be touched until it closes.
    bool IsShowingAd() const { return _showing.active; }

private:
    struct Slot {
        bool loaded = false;
        bool loading = false;
        float loadLeft = 0.0f;
    };
    struct Showing {
        bool active = false;
        Format format = Format::RewardedVideo;
        std::string placement;
        float elapsed = 0.0f;
        float length = 0.0f;
        bool clicked = false;
    };
    struct Pending {
        Event event;
        EventInfo info;
    };
    struct Subscription {
        int id;
        Event event;
        Listener listener;
    };

    Slot& SlotOf(Format format) { return format == Format::RewardedVideo ? _rewarded : _interstitial; }
    const Slot& SlotOf(Format format) const { return format == Format::RewardedVideo ? _rewarded : _interstitial; }
    void Load(Format format);
    void Show(Format format, std::string_view placement);
    void AdvanceLoad(Format format, float seconds);
    void AdvanceAd(float seconds);
    void EndAd(bool completed);
    void FailToShow(Format format, std::string_view placement, std::string error);
    void Deliver(const Pending& pending);

    Engine* _engine;
    AdMediationSettings _settings;
    std::shared_ptr<const void> _lifetime = std::make_shared<int>(0);
    bool _initialized = false;
    bool _paused = false;
    Slot _rewarded;
    Slot _interstitial;
    Showing _showing;
    Card _card;
    std::vector<Pending> _pending;
    std::vector<Subscription> _subscriptions;
    int _nextSubscription = 1;
    int _loadsStarted = 0;
    int _adsShown = 0;
};

} // namespace holdout
