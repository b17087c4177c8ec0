#pragma once

#include "game/monetisation/IAdsProvider.h"

namespace holdout {

// A provider for tests and development builds: every ad is there, succeeds at once and counts as clicked.
class FakeAdsProvider final : public IAdsProvider {
public:
    void Init() override {}
    bool IsAvailableReward() override { return true; }
    void ShowRewardedVideo(Finish onFinish, std::string placement) override;
    bool IsAvailableInter() override { return true; }
    void ShowInterstitial(Finish onFinish, std::string placement) override;
    bool ClickedOnRewarded() override { return true; }
};

} // namespace holdout
