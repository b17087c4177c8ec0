/*
 * Picks the engine's ad provider when a scene wakes and passes ad requests to it. A rewarded
 * request runs as a routine that polls a shared record until the provider's callback fills it in,
 * then answers the caller and stores whether the ad was clicked. An interstitial has no routine:
 * its callback goes straight to the caller if this object still lives. The kept routine handle and
 * the ticket counter decide which rewarded request is current.
 */
#include "game/monetisation/AdsSystem.h"

#include <exception>
#include <memory>
#include <utility>

#include "engine/content/TypeBuilder.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/AdMediationSdkStandIn.h"
#include "engine/platform/IReachability.h"
#include "engine/routine/Wait.h"
#include "game/monetisation/AdsProviderSlot.h"
#include "game/monetisation/FakeAdsProvider.h"
#include "game/monetisation/NetworkAdsProvider.h"

namespace holdout {

// Shared with the provider's callback, which may come after the routine that waits for it was abandoned.
struct AdsSystem::RewardedWait {
    bool finished = false;
    bool success = false;
};

void AdsSystem::Awake() {
    InjectedMono::Awake();
    AdsProviderSlot& slot = AdsProviderSlot::Of(GetEngine());
    // A provider set earlier, by another scene or by a test, is kept and not initialised again.
    if (slot.Get() != nullptr) {
        return;
    }
    auto* sdk = GetEngine().GetSystem<AdMediationSdkStandIn>();
    std::unique_ptr<IAdsProvider> provider;
    if (sdk != nullptr && sdk->Settings().provider == AdMediationSettings::Provider::Fake) {
        provider = std::make_unique<FakeAdsProvider>();
    } else {
        provider = std::make_unique<NetworkAdsProvider>(sdk);
    }
    // The slot owns the provider before Init runs, so anything Init triggers can already find it
    // there.
    slot.Set(std::move(provider)).Init();
}

IAdsProvider* AdsSystem::Provider() const {
    return AdsProviderSlot::Of(GetEngine()).Get();
}

bool AdsSystem::IsAvailableRV() const {
    if (!IReachability::IsReachable(GetEngine())) {
        return false;
    }
    IAdsProvider* provider = Provider();
    return provider != nullptr && provider->IsAvailableReward();
}

bool AdsSystem::IsAvailableInter() const {
    IAdsProvider* provider = Provider();
    return provider != nullptr && provider->IsAvailableInter();
}

bool AdsSystem::IsWaitingForRewarded() const {
    return _current && IsRoutineRunning(_current);
}

void AdsSystem::ShowRewarded(std::function<void(bool)> onFinish, std::string placement) {
    if (IsWaitingForRewarded()) {
        StopRoutine(_current);
    }
    // Cleared before the new routine starts, so a nested call made while it starts does not see
    // the stopped handle.
    _current = {};
    // An answer given at once may ask for the next ad from inside this call; the handle kept is then
    // the inner one, which still waits.
    const unsigned long long ticket = ++_showTicket;
    const RoutineHandle handle = StartRoutine(ShowRewardedRoutine(std::move(onFinish), std::move(placement)));
    // If the outer call took ticket 1 and a nested one ticket 2, the outer sees 1 against 2 and
    // leaves the inner handle in place.
    if (ticket == _showTicket) {
        _current = handle;
    }
}

Routine AdsSystem::ShowRewardedRoutine(std::function<void(bool)> onFinish, std::string placement) {
    // The exception is caught here so that a failing caller does not keep the routine from
    // recording the click below.
    const auto answer = [&onFinish](bool success) {
        if (!onFinish) {
            return;
        }
        try {
            onFinish(success);
        } catch (...) {
            Log::Exception("rewarded ad answer", std::current_exception());
        }
    };
    if (!IsAvailableRV()) {
        answer(false);
        co_return;
    }
    auto wait = std::make_shared<RewardedWait>();
    // No null check is needed: IsAvailableRV has just found a provider, and the routine has not
    // been suspended since.
    Provider()->ShowRewardedVideo(
        [wait](bool success) {
            wait->finished = true;
            wait->success = success;
        },
        std::move(placement));
    // Polled frame by frame rather than through a capturing predicate: g++ 12 destroys such a
    // temporary twice when the routine is stopped while it waits.
    do {
        // Waiting comes before the test, so even a provider that answers inside ShowRewardedVideo
        // reaches the caller a frame later.
        co_await Wait::NextFrame();
    } while (!wait->finished);
    answer(wait->success);
    // Stored after the answer: a caller reading ReturnClickedReward inside its callback still gets
    // the previous ad's value.
    if (IAdsProvider* provider = Provider()) {
        _lastRewardedClicked = provider->ClickedOnRewarded();
    }
}

void AdsSystem::ShowInter(std::function<void(bool)> onFinish, std::string placement) {
    IAdsProvider* provider = Provider();
    if (provider == nullptr) {
        if (onFinish) {
            onFinish(false);
        }
        return;
    }
    provider->ShowInterstitial(
        [self = Ref<AdsSystem>(this), onFinish = std::move(onFinish)](bool success) {
            if (self && onFinish) {
                onFinish(success);
            }
        },
        std::move(placement));
}

void AdsSystem::OnApplicationPause(bool paused) {
    if (auto* sdk = GetEngine().GetSystem<AdMediationSdkStandIn>()) {
        sdk->OnApplicationPause(paused);
    }
}

} // namespace holdout
