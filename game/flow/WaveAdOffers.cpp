/*
 * Decides when a wave's end shows an interstitial and when a sub-wave offers an ad button. The
 * interstitial path runs from the due test through the cooldown reset and the availability check
 * to ShowInter, whose callback fires the reward signals. The button path builds its offer at once
 * and leaves the firing to a delayed routine on the owner.
 */
#include "game/flow/WaveAdOffers.h"

#include <string>
#include <utility>

#include "engine/content/AssetRef.h"
#include "engine/core/Behaviour.h"
#include "framework/signals/SignalBus.h"
#include "game/base/AdPlacements.h"
#include "game/base/signals/BonusSignals.h"
#include "game/base/signals/EconomySignals.h"
#include "game/base/signals/FlowSignals.h"
#include "game/flow/PausableDelay.h"
#include "game/flow/WaveAnalytics.h"
#include "game/flow/WaveClocks.h"
#include "game/flow/WaveStage.h"
#include "game/monetisation/AdsSystem.h"

namespace holdout {
namespace {

// How often a pending ad button looks again whether the pause is over. This paces the polling, not the game.
constexpr float PausableDelayStep = 0.1f;

} // namespace

// The services are kept as references to the caller's Ref fields, so those fields, like the owner,
// must outlive this object. Until SetRules is called, both the cooldown and the reward rate are 0.
WaveAdOffers::WaveAdOffers(Behaviour& owner, WaveClocks& clocks, WaveAnalytics& analytics,
                           const Ref<AdsSystem>& adsSystem, const Ref<SignalBus>& signalBus,
                           std::function<bool()> isPaused)
    : _owner(owner), _clocks(clocks), _analytics(analytics), _adsSystem(adsSystem), _signalBus(signalBus),
      _isPaused(std::move(isPaused)) {}

void WaveAdOffers::SetRules(int interCooldown, int rewardPerWave) {
    _interCooldown = interCooldown;
    _rewardPerWave = rewardPerWave;
}

bool WaveAdOffers::InterstitialDue(int viewWaveID, int firstInterstitialWave, int timeFromLastInterstitial,
                                   int interCooldown) {
    // Both comparisons are strict. With a first wave of 3 and a cooldown of 60, wave 3 is never
    // due, and wave 4 is due at 61 seconds but not at 60.
    return viewWaveID > firstInterstitialWave && timeFromLastInterstitial > interCooldown;
}

void WaveAdOffers::TryShowWaveInterstitial(int viewWaveID, int firstInterstitialWave) {
    _interstitialPending = false;
    if (!InterstitialDue(viewWaveID, firstInterstitialWave, _clocks.TimeFromLastInterstitial(), _interCooldown)) {
        return;
    }
    // Restarted before availability is known, so an attempt that finds no ad ready also uses up
    // the cooldown.
    _clocks.ResetInterstitialCooldown();
    const bool available = _adsSystem && _adsSystem->IsAvailableInter();
    _analytics.InterstitialAvailable(available);
    if (!available) {
        return;
    }
    _analytics.InterstitialStarted();
    // Set before ShowInter, because the callback may run inside that call and clear the flag;
    // setting it afterwards would leave it stuck at true.
    _interstitialPending = true;
    // The reward counts the wave the ad closed.
    const int reward = viewWaveID * _rewardPerWave;
    _adsSystem->ShowInter(
        [owner = Ref<Object>(&_owner), this, reward](bool watched) {
            // The owner's Ref vouches for this object too, which holds only while this object
            // lives as long as its owner.
            if (owner) {
                OnWaveInterstitialEnded(watched, reward);
            }
        },
        std::string(AdPlacements::FinishWave));
}

void WaveAdOffers::OnWaveInterstitialEnded(bool watched, int reward) {
    _interstitialPending = false;
    _analytics.InterstitialWatched(watched);
    // An ad that was not watched to the end gives no reward and no pause, but analytics has been
    // told by then.
    if (!watched || !_signalBus) {
        return;
    }
    _signalBus->Fire(InstantiateRewardAfterInter{.count = reward});
    _signalBus->Fire(ShowRewardAfterInter{.count = reward, .show = true});
    _signalBus->Fire(Pause{.value = true});
}

void WaveAdOffers::OfferAdButton(const WaveStage& stage, bool helicopter) {
    TriggerInGameAdButton offer;
    if (helicopter) {
        offer.AdType = AdType::HelicopterHelp;
    } else {
        offer.AdType = stage.upgradeConfigs.empty() ? AdType::SoldiersInstantiate : AdType::RandomUpgrade;
        for (const AssetRef<ChoiceConfig>& config : stage.upgradeConfigs) {
            // Unset references are skipped, so Configs can be shorter than the sub-wave's list.
            if (config) {
                offer.Configs.push_back(config.Get());
            }
        }
        offer.SoldiersCount = stage.soldiersCount;
    }
    // The offer is moved into the callback, so the routine does not read the sub-wave once the
    // delay is running. The bus is tested only when the offer fires.
    _owner.StartRoutine(PausableDelay(stage.delayBeforeButtonWillAppear, PausableDelayStep, _isPaused,
                                      [this, offer = std::move(offer)] {
                                          if (_signalBus) {
                                              _signalBus->Fire(offer);
                                          }
                                      }));
}

} // namespace holdout
