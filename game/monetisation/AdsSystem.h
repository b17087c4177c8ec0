#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/content/TypeBuilderFwd.h"
#include "engine/routine/Routine.h"
#include "framework/di/InjectedMono.h"

namespace holdout {

class IAdsProvider;

// The one way the game asks for ads, a service on the system object of every scene. Callers ask whether
// an ad can be shown, show it with a placement (see AdPlacements.h) and get one answer back. Neither
// call pauses the game: callers pause through the Pause signal themselves.
//
// The provider behind it belongs to the engine and outlives the scene: the first AdsSystem to wake
// makes it (the ad network, or the always-succeeding fake when settings/ads.json asks for it) and
// initialises it; later scenes reuse it.
class AdsSystem : public InjectedMono {
    HOLDOUT_INJECTED(AdsSystem, InjectedMono)

public:
    static void Describe(TypeBuilder<AdsSystem>& /*t*/) {}

    // False without an internet connection, else whether the provider has a rewarded ad.
    bool IsAvailableRV() const;
    // The provider's interstitial readiness; the connection is not checked.
    bool IsAvailableInter() const;

    // `onFinish` is called exactly once, on the main thread: with false before this returns when no
    // rewarded ad is available, otherwise in the first frame after the ad ends, with whether it was
    // watched. A second call while one waits abandons the first, whose callback is then never called;
    // so does the end of the scene.
    void ShowRewarded(std::function<void(bool)> onFinish, std::string placement);
    // Straight to the provider: `onFinish` gets true when the interstitial closed and false when it
    // could not be shown. Check IsAvailableInter first. An answer arriving after this scene ended is
    // dropped, so it never reaches a behaviour of a scene that is gone.
    void ShowInter(std::function<void(bool)> onFinish, std::string placement);

    // Whether the last rewarded ad was clicked, as the provider reported it when the ad ended.
    bool ReturnClickedReward() const { return _lastRewardedClicked; }

    // Whether a rewarded ad is being waited for.
    bool IsWaitingForRewarded() const;

protected:
    void Awake() override;
    void OnApplicationPause(bool paused) override;

private:
    struct RewardedWait;

    IAdsProvider* Provider() const;
    Routine ShowRewardedRoutine(std::function<void(bool)> onFinish, std::string placement);

    bool _lastRewardedClicked = false;
    RoutineHandle _current;
    unsigned long long _showTicket = 0;
};

} // namespace holdout
