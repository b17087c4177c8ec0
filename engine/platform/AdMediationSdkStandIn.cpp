/*
 * Simulates an ad network on frame time. Each format has one slot that counts down to a loaded ad;
 * a show uses that ad up and starts a second countdown, which ends at the ad's length or at an
 * early close. Loads and shows are turned away until Init has accepted the key and both ad units.
 * Step drives it all: it advances the loads, then the running ad, then hands out queued events.
 * Showing and closing only add to _pending, so listeners run from Step. _showing holds the running
 * ad and _card mirrors it for drawing, so the two are set and cleared together.
 */
#include "engine/platform/AdMediationSdkStandIn.h"

#include <algorithm>

#include <spdlog/spdlog.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/IReachability.h"

namespace holdout {
namespace {

// Frame times add up in floats; an ad of 15 s must end on the frame that reaches 15 s.
constexpr float TimeEpsilon = 1e-4f;

const char* NameOf(AdMediationSdkStandIn::Format format) {
    return format == AdMediationSdkStandIn::Format::RewardedVideo ? "rewarded video" : "interstitial";
}

// The app key is not a secret the way an API key is, but logs travel; only its end is shown.
std::string MaskAppKey(std::string_view key) {
    // A nine-character key such as 0a1b2c3d4 is logged as ******3d4.
    constexpr size_t shown = 3;
    if (key.size() <= shown) {
        // At three characters the tail would be the whole key, and below three the unsigned
        // subtraction further down would wrap around.
        return std::string(key.size(), '*');
    }
    return std::string(key.size() - shown, '*') + std::string(key.substr(key.size() - shown));
}

} // namespace

AdMediationSdkStandIn::AdMediationSdkStandIn(Engine& engine, AdMediationSettings settings)
    : _engine(&engine), _settings(std::move(settings)) {}

AdMediationSdkStandIn::~AdMediationSdkStandIn() = default;

void AdMediationSdkStandIn::Init(std::string_view appKey, std::string_view rewardedAdUnit,
                                 std::string_view interstitialAdUnit) {
    if (_initialized) {
        Log::Info("ad mediation sdk: already initialised");
        return;
    }
    // Both checks come before _initialized is set, so a refused call changes nothing and Init can
    // be called again with good values.
    if (!AdMediationSettings::IsValidAppKey(appKey)) {
        Log::Error("ad mediation sdk: not initialised: the app key is not 9 lower-case hexadecimal characters");
        return;
    }
    if (!AdMediationSettings::IsValidAdUnit(rewardedAdUnit) ||
        !AdMediationSettings::IsValidAdUnit(interstitialAdUnit)) {
        Log::Error("ad mediation sdk: not initialised: an ad unit id is empty or malformed");
        return;
    }
    _initialized = true;
    Log::Info("ad mediation sdk: initialise with app key {}, ad units '{}' and '{}'", MaskAppKey(appKey),
              rewardedAdUnit, interstitialAdUnit);
}

// Tests only the flag, which is enough because Init sets it only after the key and both ad units
// have passed their checks.
bool AdMediationSdkStandIn::ValidateIntegration() const {
    if (!_initialized) {
        Log::Warning("ad mediation sdk: integration incomplete: not initialised");
        return false;
    }
    Log::Info("ad mediation sdk: integration complete ({} network, fill rate {})", _settings.sdkName,
              _settings.network.fillRate);
    return true;
}

void AdMediationSdkStandIn::LoadRewardedVideo() {
    Load(Format::RewardedVideo);
}

void AdMediationSdkStandIn::LoadInterstitial() {
    Load(Format::Interstitial);
}

// Only starts the countdown; AdvanceLoad is what marks the slot loaded. Even with loadSeconds at 0
// the ad is therefore not available until a later step. _loadsStarted counts accepted requests,
// not the retries that follow a miss.
void AdMediationSdkStandIn::Load(Format format) {
    if (!_initialized) {
        Log::Warning("ad mediation sdk: cannot load a {} ad before initialisation", NameOf(format));
        return;
    }
    Slot& slot = SlotOf(format);
    if (slot.loaded || slot.loading) {
        return;
    }
    slot.loading = true;
    slot.loadLeft = _settings.network.loadSeconds;
    ++_loadsStarted;
}

bool AdMediationSdkStandIn::IsRewardedVideoAvailable() const {
    return _initialized && _rewarded.loaded;
}

bool AdMediationSdkStandIn::IsInterstitialReady() const {
    return _initialized && _interstitial.loaded;
}

void AdMediationSdkStandIn::ShowRewardedVideo(std::string_view placement) {
    Show(Format::RewardedVideo, placement);
}

void AdMediationSdkStandIn::ShowInterstitial(std::string_view placement) {
    Show(Format::Interstitial, placement);
}

// Each refusal goes through FailToShow, so the caller hears of it as an event and not from a
// return value.
void AdMediationSdkStandIn::Show(Format format, std::string_view placement) {
    if (!_initialized) {
        FailToShow(format, placement, "not initialised");
        return;
    }
    // Tested before the slot is touched, so a show refused because another ad is up leaves its own
    // loaded ad in place for later.
    if (_showing.active) {
        FailToShow(format, placement, "another ad is showing");
        return;
    }
    Slot& slot = SlotOf(format);
    if (!slot.loaded) {
        FailToShow(format, placement, "no ad is loaded");
        return;
    }
    // A shown ad is used up, whether or not it comes up.
    slot.loaded = false;
    if (_settings.network.viewer == AdNetworkSimulation::Viewer::FailToShow) {
        FailToShow(format, placement, "the ad could not be displayed");
        return;
    }
    const float length =
        format == Format::RewardedVideo ? _settings.network.rewardedSeconds : _settings.network.interstitialSeconds;
    // The length and the simulated tap are fixed here, so changing the simulation while the ad
    // runs does not alter them. The early close is different: AdvanceAd reads that setting afresh
    // on each step.
    _showing = Showing{.active = true,
                       .format = format,
                       .placement = std::string(placement),
                       .elapsed = 0.0f,
                       .length = length,
                       .clicked = _settings.network.viewer == AdNetworkSimulation::Viewer::Click};
    _card = Card{.showing = true,
                 .format = format,
                 .placement = std::string(placement),
                 .secondsLeft = length,
                 .seconds = length};
    ++_adsShown;
    Log::Info("ad mediation sdk: showing a {} ad for '{}' ({} s)", NameOf(format), placement, length);
}

// The error is logged first because it is moved into the event afterwards. The placement is copied
// into a string, since the caller's view may be gone by the time the event is delivered.
void AdMediationSdkStandIn::FailToShow(Format format, std::string_view placement, std::string error) {
    Log::Info("ad mediation sdk: the {} ad for '{}' failed to show: {}", NameOf(format), placement, error);
    Pending pending{format == Format::RewardedVideo ? Event::RewardedShowFailed : Event::InterstitialShowFailed,
                    EventInfo{.format = format,
                              .placement = std::string(placement),
                              .completed = false,
                              .clicked = false,
                              .error = std::move(error)}};
    _pending.push_back(std::move(pending));
}

void AdMediationSdkStandIn::Step(FramePhase /*phase*/, float deltaTime) {
    // A pause stops the countdowns only. Events already queued, by a refused show or by Close, are
    // still delivered below.
    if (!_paused) {
        // A negative frame time counts as zero, so it cannot lengthen a load or turn an ad back.
        const float seconds = std::max(0.0f, deltaTime);
        AdvanceLoad(Format::RewardedVideo, seconds);
        AdvanceLoad(Format::Interstitial, seconds);
        AdvanceAd(seconds);
    }
    // A listener may show or load again; what that causes is delivered at the next step.
    for (const Pending& pending : std::exchange(_pending, {})) {
        Deliver(pending);
    }
}

// Counts down one slot and decides the outcome when the time is up. After a miss `loading` stays
// true, so further Load calls are ignored while the retry runs. With the default settings the next
// attempt comes 5 + 1 = 6 seconds later.
void AdMediationSdkStandIn::AdvanceLoad(Format format, float seconds) {
    Slot& slot = SlotOf(format);
    if (!slot.loading) {
        return;
    }
    slot.loadLeft -= seconds;
    if (slot.loadLeft > TimeEpsilon) {
        return;
    }
    // A sure fill (or a sure miss) draws nothing, so a network that always fills leaves the game's random
    // sequence alone; otherwise the draw is made online or not, so the sequence does not depend on it.
    const float fillRate = _settings.network.fillRate;
    const bool filled = fillRate >= 1.0f || (fillRate > 0.0f && _engine->GetRandom().Value() < fillRate);
    // Being offline is treated as a miss, even after a winning draw, and leads to the same retry.
    if (filled && IReachability::IsReachable(*_engine)) {
        slot.loading = false;
        slot.loaded = true;
        spdlog::debug("ad mediation sdk: a {} ad is loaded", NameOf(format));
        return;
    }
    // No fill: the network tries again after a while, as mediation SDKs do on their own.
    slot.loadLeft = _settings.network.retrySeconds + _settings.network.loadSeconds;
    spdlog::debug("ad mediation sdk: no {} ad found; trying again in {} s", NameOf(format), slot.loadLeft);
}

void AdMediationSdkStandIn::AdvanceAd(float seconds) {
    if (!_showing.active) {
        return;
    }
    _showing.elapsed += seconds;
    _card.secondsLeft = std::max(0.0f, _showing.length - _showing.elapsed);
    const AdNetworkSimulation& network = _settings.network;
    // An early close needs a closing time shorter than the ad. With closeAfterSeconds at 5, a 15 s
    // ad closes at 5 s as not completed, while a 5 s ad skips this branch and completes below.
    if (network.viewer == AdNetworkSimulation::Viewer::CloseEarly && network.closeAfterSeconds < _showing.length &&
        _showing.elapsed + TimeEpsilon >= network.closeAfterSeconds) {
        EndAd(false);
        return;
    }
    // The tolerance is added to the elapsed time, so a sum of 14.99995 already ends a 15 s ad.
    if (_showing.elapsed + TimeEpsilon >= _showing.length) {
        EndAd(true);
    }
}

// Moves the placement out of _showing before clearing it, which is why the log line reads it from
// the pending event. The state is cleared before any listener hears of the end, so a listener can
// show the next ad straight away.
void AdMediationSdkStandIn::EndAd(bool completed) {
    const Format format = _showing.format;
    Pending pending{format == Format::RewardedVideo ? Event::RewardedClosed : Event::InterstitialClosed,
                    EventInfo{.format = format,
                              .placement = std::move(_showing.placement),
                              .completed = completed,
                              .clicked = _showing.clicked,
                              .error = {}}};
    Log::Info("ad mediation sdk: the {} ad for '{}' closed {}", NameOf(format), pending.info.placement,
              completed ? "at its end" : "early");
    _showing = Showing{};
    _card = Card{};
    _pending.push_back(std::move(pending));
}

// Uses the same end test as AdvanceAd, so a close within the tolerance of the full length still
// counts as completed. Without a running ad it does nothing.
void AdMediationSdkStandIn::Close() {
    if (_showing.active) {
        EndAd(_showing.elapsed + TimeEpsilon >= _showing.length);
    }
}

// Only marks the ad; it keeps running, and the tap is reported with the closed event.
void AdMediationSdkStandIn::Click() {
    if (_showing.active) {
        _showing.clicked = true;
    }
}

void AdMediationSdkStandIn::OnApplicationPause(bool paused) {
    if (_paused == paused) {
        return;
    }
    _paused = paused;
    Log::Info("ad mediation sdk: application {}", paused ? "paused" : "resumed");
}

int AdMediationSdkStandIn::Subscribe(Event event, Listener listener) {
    // Ids only count up and are not reused, so an id noted by Deliver cannot come to mean a later
    // subscriber.
    const int id = _nextSubscription++;
    _subscriptions.push_back(Subscription{id, event, std::move(listener)});
    return id;
}

void AdMediationSdkStandIn::Unsubscribe(int id) {
    std::erase_if(_subscriptions, [id](const Subscription& s) { return s.id == id; });
}

int AdMediationSdkStandIn::ListenerCount(Event event) const {
    return static_cast<int>(std::count_if(_subscriptions.begin(), _subscriptions.end(),
                                          [event](const auto& s) { return s.event == event; }));
}

void AdMediationSdkStandIn::Deliver(const Pending& pending) {
    // The ids are noted first and each is looked up again just before its call. Listeners may add
    // or remove subscriptions while they run, which would invalidate iterators into the vector.
    std::vector<int> ids;
    for (const Subscription& s : _subscriptions) {
        if (s.event == pending.event) {
            ids.push_back(s.id);
        }
    }
    for (int id : ids) {
        const auto found =
            std::find_if(_subscriptions.begin(), _subscriptions.end(), [id](const auto& s) { return s.id == id; });
        if (found == _subscriptions.end()) {
            continue;
        }
        // A copy: the listener may unsubscribe (itself or others) while it runs.
        const Listener listener = found->listener;
        // A listener that throws must not stop the others. Step has also taken the whole batch out
        // of _pending already, so an escaping exception would lose the events still waiting in it.
        try {
            listener(pending.info);
        } catch (...) {
            Log::Exception("ad mediation sdk listener", std::current_exception());
        }
    }
}

} // namespace holdout
