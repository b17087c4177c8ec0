/*
 * Each show call parks the caller's callback in a slot for that kind of ad, and an SDK end event,
 * or the lack of an SDK, empties the slot with the result before the next load is requested. The
 * SDK is borrowed, and after construction it is reached through Sdk(), which turns a pointer to a
 * destroyed SDK into null. Init has to run before the first show, since its subscriptions carry
 * the end of an ad back to the caller.
 */
#include "game/monetisation/NetworkAdsProvider.h"

#include <exception>
#include <utility>

#include "engine/core/Log.h"
#include "engine/platform/AdMediationSdkStandIn.h"

namespace holdout {

using Sdk = AdMediationSdkStandIn;

NetworkAdsProvider::NetworkAdsProvider(AdMediationSdkStandIn* sdk)
    : _sdk(sdk), _sdkLifetime(sdk != nullptr ? sdk->Lifetime() : std::weak_ptr<const void>()) {}

// The subscribed lambdas capture this, so they must be removed before the object goes.
NetworkAdsProvider::~NetworkAdsProvider() {
    Dispose();
}

// The raw pointer cannot tell that its target is gone, so the lifetime token is checked on each
// call. A null SDK leaves that token empty, which also counts as expired.
AdMediationSdkStandIn* NetworkAdsProvider::Sdk() const {
    return _sdk != nullptr && !_sdkLifetime.expired() ? _sdk : nullptr;
}

void NetworkAdsProvider::Init() {
    AdMediationSdkStandIn* sdk = Sdk();
    if (sdk == nullptr) {
        Log::Warning("ads: this build has no ad-mediation SDK; no ad will be available");
        return;
    }
    if (!_triedToInit) {
        const AdMediationSettings& settings = sdk->Settings();
        sdk->Init(settings.appKey, settings.rewardedAdUnit, settings.interstitialAdUnit);
        sdk->ValidateIntegration();
        _triedToInit = true;
    }
    // Init may run again; each end must still be answered once.
    Dispose();
    // Sdk:: means the type alias here, not the member function Sdk(), because a name before :: is
    // looked up among types and namespaces only.
    _subscriptions = {
        sdk->Subscribe(Sdk::Event::RewardedClosed,
                       [this](const Sdk::EventInfo& info) { OnRewardedEnd(info.completed); }),
        sdk->Subscribe(Sdk::Event::RewardedShowFailed, [this](const Sdk::EventInfo&) { OnRewardedEnd(false); }),
        sdk->Subscribe(Sdk::Event::InterstitialClosed, [this](const Sdk::EventInfo&) { OnInterstitialEnd(true); }),
        sdk->Subscribe(Sdk::Event::InterstitialShowFailed, [this](const Sdk::EventInfo&) { OnInterstitialEnd(false); }),
    };
    sdk->LoadRewardedVideo();
    sdk->LoadInterstitial();
}

void NetworkAdsProvider::Dispose() {
    AdMediationSdkStandIn* sdk = Sdk();
    // The id list is emptied even when the SDK is gone, so a second Dispose finds nothing to
    // unsubscribe.
    for (int id : std::exchange(_subscriptions, {})) {
        if (sdk != nullptr) {
            sdk->Unsubscribe(id);
        }
    }
}

bool NetworkAdsProvider::IsAvailableReward() {
    const AdMediationSdkStandIn* sdk = Sdk();
    return sdk != nullptr && sdk->IsRewardedVideoAvailable();
}

bool NetworkAdsProvider::IsAvailableInter() {
    const AdMediationSdkStandIn* sdk = Sdk();
    return sdk != nullptr && sdk->IsInterstitialReady();
}

void NetworkAdsProvider::ShowRewardedVideo(Finish onFinish, std::string placement) {
    Log::Info("ads: reward shown by the network provider for '{}'", placement);
    // Stored before the SDK is asked to show, so an end event raised inside that call still finds
    // its callback.
    _finishRewardCallback = std::move(onFinish);
    if (AdMediationSdkStandIn* sdk = Sdk()) {
        sdk->ShowRewardedVideo(placement);
    } else {
        OnRewardedEnd(false);
    }
}

void NetworkAdsProvider::ShowInterstitial(Finish onFinish, std::string placement) {
    _finishIntertitialCallback = std::move(onFinish);
    if (AdMediationSdkStandIn* sdk = Sdk()) {
        sdk->ShowInterstitial(placement);
    } else {
        // Without an SDK the caller hears false before this method returns.
        OnInterstitialEnd(false);
    }
}

void NetworkAdsProvider::Answer(Finish& pending, bool success) {
    // Taken out first: the answer may show the next ad, which sets a new pending callback.
    Finish callback = std::exchange(pending, {});
    if (!callback) {
        return;
    }
    try {
        callback(success);
    } catch (...) {
        // The next ad must still be loaded.
        Log::Exception("ad answer", std::current_exception());
    }
}

void NetworkAdsProvider::OnRewardedEnd(bool success) {
    Answer(_finishRewardCallback, success);
    if (AdMediationSdkStandIn* sdk = Sdk()) {
        sdk->LoadRewardedVideo();
    }
}

void NetworkAdsProvider::OnInterstitialEnd(bool success) {
    Answer(_finishIntertitialCallback, success);
    // Looked up again only after the callback has run, since that callback is game code that may
    // have changed what exists.
    if (AdMediationSdkStandIn* sdk = Sdk()) {
        sdk->LoadInterstitial();
    }
}

} // namespace holdout
