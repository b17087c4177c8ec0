#pragma once

#include <functional>
#include <string>

namespace holdout {

// What stands behind the ad front-end: the ad network, or a provider that always succeeds. One per
// engine, made by the first AdsSystem that wakes and kept across scenes (see AdsProviderSlot).
class IAdsProvider {
public:
    using Finish = std::function<void(bool)>;

    virtual ~IAdsProvider() = default;

    virtual void Init() = 0;
    virtual bool IsAvailableReward() = 0;
    // `onFinish` gets true once the ad was shown and closed with its reward earned, false when it could
    // not be shown; it is called on the main thread, possibly before this returns.
    virtual void ShowRewardedVideo(Finish onFinish, std::string placement) = 0;
    virtual bool IsAvailableInter() = 0;
    virtual void ShowInterstitial(Finish onFinish, std::string placement) = 0;
    // Whether the last rewarded ad was clicked, as far as the provider can tell.
    virtual bool ClickedOnRewarded() = 0;
};

} // namespace holdout
