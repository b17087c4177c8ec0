/*
 * Runs a paused revive offer in response to signals. OnActivate opens the offer or, once the
 * chance is spent, loses the stage at once; Open fades it in, then OnShown arms the buttons and
 * starts Countdown. The ad's answer, the close button or the end of the countdown closes it.
 * `_open` is the guard these paths share: whichever closes the offer clears it, and a callback
 * that comes later finds it false and leaves the stage alone.
 */
#include "game/ui/ReviveView.h"

#include <string>

#include "engine/content/TypeBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/routine/Wait.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "framework/waits/WaitSystem.h"
#include "game/base/AdPlacements.h"
#include "game/base/AnalyticsNames.h"
#include "game/base/IWavesHandler.h"
#include "game/base/signals/CombatSignals.h"
#include "game/base/signals/FlowSignals.h"
#include "game/monetisation/AdsSystem.h"
#include "game/monetisation/AnalyticsHandler.h"

namespace holdout {
namespace {

const std::string Rewarded(AnalyticsNames::Rewarded);
const std::string RevivePlacement(AdPlacements::Revive);

// The design tints the ad button white with an ad to show, grey without.
constexpr Color Available{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Color Unavailable{0.8f, 0.8f, 0.8f, 1.0f};
// Both whites differ only in alpha, so the tween between them changes opacity and not hue.
constexpr Color HiddenWhite{1.0f, 1.0f, 1.0f, 0.0f};
constexpr Color OpaqueWhite{1.0f, 1.0f, 1.0f, 1.0f};

} // namespace

void ReviveView::DescribeInjection(InjectionTable<ReviveView>& t) {
    t.In(&ReviveView::_adsSystem)
        .In(&ReviveView::_analyticsHandler)
        .In(&ReviveView::_waitSystem)
        .InInterface(&ReviveView::_wavesHandler)
        .Get(&ReviveView::_canvasGroup);
}

void ReviveView::Describe(TypeBuilder<ReviveView>& t) {
    t.Field("_filledCircle", &ReviveView::_filledCircle);
    t.Field("_counter", &ReviveView::_counter);
    t.Field("_adButton", &ReviveView::_adButton);
    t.Field("_closeAdButton", &ReviveView::_closeAdButton);
    t.Field("_closeAdText", &ReviveView::_closeAdText);
    // The lower bound guarantees one pass through Countdown's loop; at zero the offer would lose
    // the stage as soon as it was shown.
    t.Field("_viewActiveTime", &ReviveView::_viewActiveTime).Required().Range(1.0, 60.0);
}

void ReviveView::OnSyncStart() {
    // The offer starts closed whatever the layout says: a hidden offer must never take a press.
    SetInteractive(false);
    if (_signalBus) {
        _signalBus->Sub(*this, &ReviveView::OnActivate).Sub(*this, &ReviveView::OnFinish);
    }
}

bool ReviveView::CountdownRunning() const {
    return IsRoutineRunning(_waitForAction);
}

void ReviveView::OnFinish(FinishLevelHandler::FinishSignal /*signal*/) {
    // The subscription also covers the signal FinishLost fires, so a loss declared here makes
    // later falls be ignored too.
    _gameFinished = true;
}

void ReviveView::OnActivate(ActivateRevievCanvas /*signal*/) {
    if (_gameFinished) {
        return;
    }
    if (_open) {
        // The house and the hero can fall in the same moment; the offer already up answers for both.
        return;
    }
    if (_usedLastChance) {
        FinishLost();
        return;
    }
    Open();
}

void ReviveView::Open() {
    _open = true;
    // The close text starts transparent and its button dead; the delayed reveal set up in OnShown
    // undoes both.
    if (_closeAdText) {
        _closeAdText->SetColor(HiddenWhite);
    }
    if (_closeAdButton) {
        _closeAdButton->SetInteractable(false);
    }
    if (_signalBus) {
        _signalBus->Fire(Pause{.value = true});
    }
    if (!_canvasGroup) {
        Log::Error("ReviveView on '{}' has no CanvasGroup of its own to fade", GetGameObject().Name());
        // With no fade to wait for, the offer goes straight on, so the countdown still runs and
        // ends the pause fired above.
        OnShown();
        return;
    }
    // The view may be gone by the time the fade ends, so the callback tests its Ref before using
    // it.
    UiTweens::Fade(*_canvasGroup, 1.0f, FadeSeconds).OnComplete([self = Ref<ReviveView>(this)] {
        if (self) {
            self->OnShown();
        }
    });
}

void ReviveView::OnShown() {
    if (!_open) {
        return;
    }
    // Asked once, when the fade is done: the button's tint and the later press both use this
    // answer, so they cannot disagree.
    _adAvailable = _adsSystem && _adsSystem->IsAvailableRV();
    if (_adButton) {
        _adButton->SetNormalColor(_adAvailable ? Available : Unavailable);
    }
    SetInteractive(true);
    _waitForAction = StartRoutine(Countdown());
    if (_adButton) {
        _adButton->RemoveAllListeners();
        _adButton->AddListener([this] { ClickButton(_adAvailable); }, this);
    }
    if (_closeAdButton) {
        _closeAdButton->RemoveAllListeners();
        _closeAdButton->AddListener([this] { GiveUp(); }, this);
    }
    if (_waitSystem) {
        // The button can be pressed only after the wait and then the text's fade: 2 s + 1 s, about
        // 3 s after this point. With the default `_viewActiveTime` of 5, that leaves some 2 s to
        // use it.
        _waitSystem->WaitRoutine(CloseButtonDelaySeconds, Ref<Object>(this), [this] {
            // The player may have answered in the meantime; a closed offer keeps its close button dead.
            if (!_open) {
                return;
            }
            auto reveal = [self = Ref<ReviveView>(this)] {
                if (self && self->_open && self->_closeAdButton) {
                    self->_closeAdButton->SetInteractable(true);
                }
            };
            if (_closeAdText) {
                UiTweens::Color(*_closeAdText, OpaqueWhite, CloseButtonFadeSeconds).OnComplete(reveal);
            } else {
                reveal();
            }
        });
    }
}

// Shows one number a second: from 5 the counter reads 5, 4, 3, 2, 1, and the offer closes a second
// after the 1, so 0 is never shown. Reaching the end loses the stage.
Routine ReviveView::Countdown() {
    if (_filledCircle) {
        _filledCircle->SetFillAmount(1.0f);
        // Linear easing over the same total time keeps the circle in step with the numbers. The
        // handle is kept so that an ad can pause the tween and StopCountdown can kill it.
        _fill = UiTweens::Fill(*_filledCircle, 0.0f, static_cast<float>(_viewActiveTime)).SetEase(Ease::Linear);
    }
    for (int i = _viewActiveTime; i > 0; --i) {
        if (_counter) {
            _counter->SetText(std::to_string(i));
        }
        co_await Wait::Seconds(1.0);
        // A revive ad on screen holds the clock: the player who took the offer is not timed out behind it.
        while (_waitingForAd && _adsSystem && _adsSystem->IsWaitingForRewarded()) {
            co_await Wait::NextFrame();
        }
    }
    // The routine is ending by itself, so its handle is dropped before any signal goes out,
    // leaving no countdown for others to find.
    _waitForAction = {};
    SetInteractive(false);
    _open = false;
    if (_canvasGroup) {
        UiTweens::Fade(*_canvasGroup, 0.0f, FadeSeconds);
    }
    _usedLastChance = true;
    // The loss goes out before the pause is lifted, so the stage does not resume as if still being
    // played. GiveUp keeps the same order.
    FinishLost();
    if (_signalBus) {
        _signalBus->Fire(Pause{.value = false});
    }
}

void ReviveView::GiveUp() {
    if (!_open) {
        return;
    }
    SetInteractive(false);
    // Stopped before the loss is sent; a countdown left running would reach its end and declare
    // the loss a second time.
    StopCountdown();
    _usedLastChance = true;
    _open = false;
    if (_canvasGroup) {
        UiTweens::Fade(*_canvasGroup, 0.0f, FadeSeconds);
    }
    FinishLost();
    if (_signalBus) {
        _signalBus->Fire(Pause{.value = false});
    }
}

void ReviveView::ClickButton(bool isAvailable) {
    // The second test drops a repeated press, since the first one spends the chance while the
    // offer is still open.
    if (!_open || _usedLastChance) {
        return;
    }
    if (_canvasGroup) {
        // This also shuts off the close button while the ad runs. Raycasts stay blocked, so
        // touches do not fall through to what lies behind.
        _canvasGroup->SetInteractable(false);
    }
    if (_analyticsHandler) {
        _analyticsHandler->AdAvailable(Rewarded, RevivePlacement, isAvailable);
    }
    // Spent before the ad is asked for, since its answer may come inside the call.
    _usedLastChance = true;
    if (!isAvailable || !_adsSystem) {
        // Nothing else: the countdown runs on and ends the stage.
        return;
    }
    if (_analyticsHandler) {
        _analyticsHandler->AdStarted(Rewarded, RevivePlacement, std::string(AnalyticsNames::AdStart));
    }
    // Set before the call: if the answer came inside ShowRewarded, setting it afterwards would
    // undo the reset in OnAdAnswer.
    _waitingForAd = true;
    // The circle stops at once, while the counter finishes its current second before Countdown
    // begins to hold.
    _fill.Pause();
    _adsSystem->ShowRewarded(
        [self = Ref<ReviveView>(this)](bool watched) {
            if (self) {
                self->OnAdAnswer(watched);
            }
        },
        RevivePlacement);
}

void ReviveView::OnAdAnswer(bool watched) {
    _waitingForAd = false;
    if (_gameFinished || !_open) {
        // The stage ended while the ad ran; a revive now would bring back a finished stage.
        if (_analyticsHandler) {
            _analyticsHandler->AdWatch(Rewarded, RevivePlacement,
                                       std::string(watched ? AnalyticsNames::AdWatched : AnalyticsNames::AdCanceled));
        }
        return;
    }
    if (watched && _signalBus) {
        // The revive and its boost go out while the stage is still paused; CloseOffer lifts the
        // pause afterwards.
        _signalBus->Fire(SecondChance{});
        _signalBus->Fire(BoostPlayerWhenRevive{.BoostProcent = ReviveBoost});
    }
    CloseOffer();
    if (_canvasGroup) {
        // CloseOffer turns off interaction only. Without this the faded-out canvas would go on
        // catching touches.
        _canvasGroup->SetBlocksRaycasts(false);
    }
    if (_analyticsHandler) {
        _analyticsHandler->AdWatch(Rewarded, RevivePlacement,
                                   std::string(watched ? AnalyticsNames::AdWatched : AnalyticsNames::AdCanceled));
    }
}

void ReviveView::CloseOffer() {
    // Cleared before Pause is fired, so whatever reacts to that signal already sees the offer as
    // closed.
    _open = false;
    if (_signalBus) {
        _signalBus->Fire(Pause{.value = false});
    }
    StopCountdown();
    if (_canvasGroup) {
        UiTweens::Fade(*_canvasGroup, 0.0f, FadeSeconds);
        _canvasGroup->SetInteractable(false);
    }
}

// Can be called with no countdown running. The circle's tween lives apart from the routine, so
// stopping the routine alone would leave the circle draining.
void ReviveView::StopCountdown() {
    if (IsRoutineRunning(_waitForAction)) {
        StopRoutine(_waitForAction);
    }
    _waitForAction = {};
    _fill.Kill();
}

void ReviveView::FinishLost() {
    if (!_signalBus) {
        return;
    }
    FinishLevelHandler::FinishSignal lost;
    lost.IsWin = false;
    lost.AmountOfPoints = 0;
    lost.ShowPoints = false;
    if (_wavesHandler) {
        // Without a waves handler the signal still goes out, with `Data` as FinishSignal
        // initialises it.
        lost.Data = _wavesHandler->ReturnFinishData();
    }
    _signalBus->Fire(std::move(lost));
    _signalBus->Fire(TriggerLoseAnalytics{.result = std::string(AnalyticsNames::ResultLose)});
}

// Switches pressing and touch blocking together; ClickButton and CloseOffer change only the first.
void ReviveView::SetInteractive(bool interactive) {
    if (_canvasGroup) {
        _canvasGroup->SetInteractable(interactive);
        _canvasGroup->SetBlocksRaycasts(interactive);
    }
}

} // namespace holdout
