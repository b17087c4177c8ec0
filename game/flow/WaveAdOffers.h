#pragma once

#include <functional>

#include "engine/core/Object.h"

namespace holdout {

class AdsSystem;
class Behaviour;
class SignalBus;
class WaveAnalytics;
class WaveClocks;
struct WaveStage;

// When the classic script offers ads, and what a watched one gives: the interstitial that may close a
// wave, and the ad buttons a sub-wave shows after its delay. Its delays run as routines of the owner,
// so the finish signal, which stops them, also drops an offer that has not shown yet.
class WaveAdOffers {
public:
    // The services are the director's own fields, read at each offer.
    WaveAdOffers(Behaviour& owner, WaveClocks& clocks, WaveAnalytics& analytics, const Ref<AdsSystem>& adsSystem,
                 const Ref<SignalBus>& signalBus, std::function<bool()> isPaused);

    // An interstitial waits for more than `interCooldown` seconds after the last attempt; a watched one
    // gives `rewardPerWave` soft resources per wave number.
    void SetRules(int interCooldown, int rewardPerWave);

    // Whether the end of wave `viewWaveID` is a time for an interstitial: never in the waves up to
    // `firstInterstitialWave`, and only once more than `interCooldown` seconds have passed since the last
    // attempt.
    static bool InterstitialDue(int viewWaveID, int firstInterstitialWave, int timeFromLastInterstitial,
                                int interCooldown);

    // At the end of wave `viewWaveID`: when it is due, restarts the cooldown and shows the interstitial
    // if one is ready. Watched, it gives its reward and pauses for the reward screen.
    void TryShowWaveInterstitial(int viewWaveID, int firstInterstitialWave);
    // An interstitial is showing: its answer may come in any later frame, or before ShowInter returns.
    bool InterstitialPending() const { return _interstitialPending; }

    // The helicopter button, or the upgrade (or, with no upgrades listed, the soldiers) button of
    // `stage`, after the sub-wave's delay; paused time does not count.
    void OfferAdButton(const WaveStage& stage, bool helicopter);

private:
    void OnWaveInterstitialEnded(bool watched, int reward);

    Behaviour& _owner;
    WaveClocks& _clocks;
    WaveAnalytics& _analytics;
    const Ref<AdsSystem>& _adsSystem;
    const Ref<SignalBus>& _signalBus;
    std::function<bool()> _isPaused;
    int _interCooldown = 0;
    int _rewardPerWave = 0;
    bool _interstitialPending = false;
};

} // namespace holdout
