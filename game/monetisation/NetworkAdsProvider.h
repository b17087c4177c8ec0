#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/monetisation/IAdsProvider.h"

namespace holdout {

class AdMediationSdkStandIn;

// Drives the ad-mediation SDK. The SDK is initialised once, with the app key and ad units from its
// settings; every Init subscribes to the SDK's four end events and asks for one rewarded ad and one
// interstitial. Each end answers the pending caller and loads the next ad of that kind.
//
// A rewarded ad answers true only when the SDK says it ran to its end: closing it early is no watch.
// Without an SDK (an engine composed without one) nothing is ever available.
class NetworkAdsProvider final : public IAdsProvider {
public:
    explicit NetworkAdsProvider(AdMediationSdkStandIn* sdk);
    ~NetworkAdsProvider() override;
    NetworkAdsProvider(const NetworkAdsProvider&) = delete;
    NetworkAdsProvider& operator=(const NetworkAdsProvider&) = delete;

    void Init() override;
    bool IsAvailableReward() override;
    void ShowRewardedVideo(Finish onFinish, std::string placement) override;
    bool IsAvailableInter() override;
    void ShowInterstitial(Finish onFinish, std::string placement) override;
    // The SDK's events carry no click the game trusts for a reward, so this is always false.
    bool ClickedOnRewarded() override { return false; }

    // Unsubscribes the four events.
    void Dispose();

    bool TriedToInit() const { return _triedToInit; }
    bool HasPendingRewarded() const { return static_cast<bool>(_finishRewardCallback); }
    bool HasPendingInterstitial() const { return static_cast<bool>(_finishIntertitialCallback); }

private:
    // The SDK, while it still exists (the engine may drop it first when it shuts down).
    AdMediationSdkStandIn* Sdk() const;
    void OnRewardedEnd(bool success);
    void OnInterstitialEnd(bool success);
    static void Answer(Finish& pending, bool success);

    AdMediationSdkStandIn* _sdk;
    std::weak_ptr<const void> _sdkLifetime;
    bool _triedToInit = false;
    std::vector<int> _subscriptions;
    Finish _finishRewardCallback;
    Finish _finishIntertitialCallback;
};

} // namespace holdout
