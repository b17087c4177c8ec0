/*
 * Answers each show request with true before returning; an empty callback is skipped, since
 * calling it would throw.
 */
#include "game/monetisation/FakeAdsProvider.h"

namespace holdout {

void FakeAdsProvider::ShowRewardedVideo(Finish onFinish, std::string /*placement*/) {
    if (onFinish) {
        onFinish(true);
    }
}

void FakeAdsProvider::ShowInterstitial(Finish onFinish, std::string /*placement*/) {
    if (onFinish) {
        onFinish(true);
    }
}

} // namespace holdout
