/*
 * Fills the results screen, offers to double the earnings for a rewarded ad, and pays out when the
 * player leaves. Show sets the texts and prepares the offer; a press goes through OnDoubleEarn to
 * the ad front-end, and the outcome comes back in OnDoubleEarnAnswer. Next and restart both pass
 * through Leave, which credits the money once. The flags for waiting, watched and left keep these
 * paths from overlapping.
 */
#include "game/ui/FinishView.h"

#include <utility>

#include "engine/content/TypeBuilder.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/base/AdPlacements.h"
#include "game/base/AnalyticsNames.h"
#include "game/base/IGameController.h"
#include "game/meta/MoneySystem.h"
#include "game/monetisation/AdsSystem.h"
#include "game/monetisation/AnalyticsHandler.h"

namespace holdout {
namespace {

// Held as std::string because the analytics and ad calls take strings, while the constants are
// converted explicitly.
const std::string Rewarded(AnalyticsNames::Rewarded);
const std::string DoubleEarn(AdPlacements::DoubleEarn);

// The design tints the double-earn button white with an ad to show, grey without.
constexpr Color Available{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Color Unavailable{0.8f, 0.8f, 0.8f, 1.0f};

// Labels are optional in content; one that is not set is skipped.
void SetLabel(const Ref<Text>& label, std::string text) {
    if (label) {
        label->SetText(std::move(text));
    }
}

} // namespace

void FinishView::DescribeInjection(InjectionTable<FinishView>& t) {
    t.In(&FinishView::_adsSystem)
        .In(&FinishView::_moneySystem)
        .InInterface(&FinishView::_gameController)
        .In(&FinishView::_analyticsHandler);
}

void FinishView::Describe(TypeBuilder<FinishView>& t) {
    t.Field("_view", &FinishView::_view);
    t.Field("_stageIamge", &FinishView::_stageIamge);
    t.Field("_stageName", &FinishView::_stageName);
    t.Field("_wave", &FinishView::_wave);
    t.Field("_time", &FinishView::_time);
    t.Field("_kills", &FinishView::_kills);
    t.Field("_earned", &FinishView::_earned);
    t.Field("_doubleEarned", &FinishView::_doubleEarned);
    t.Field("_doubleEarnButton", &FinishView::_doubleEarnButton);
    t.Field("_restartButton", &FinishView::_restartButton);
    t.Field("_nextButton", &FinishView::_nextButton);
    t.Field("_onPress", &FinishView::_onPress);
    t.Field("_onPressRestart", &FinishView::_onPressRestart);
    t.Operation("OnCollect", &FinishView::OnCollect);
    t.Operation("OnRestart", &FinishView::OnRestart);
}

void FinishView::OnSyncStart() {
    if (_nextButton) {
        _nextButton->AddListener([this] { OnNext(); }, this);
    }
    if (_restartButton) {
        _restartButton->AddListener([this] { OnRestartPressed(); }, this);
    }
}

void FinishView::Show(std::string waves, std::string time, std::string kills, int earned) {
    _shown = true;
    // Kept for the ad's answer, which has to show the doubled amount later.
    _earnedAmount = earned;

    // Stage scenes follow one another in the build, so the first one gives entry 0 and the next
    // gives entry 1. A scene before the first stage gives a negative number, which the range test
    // below turns away before the list is indexed.
    const int stage = GetScene().BuildIndex() - IGameController::FirstStageBuildIndex;
    const StageDataConfig* config = nullptr;
    if (_gameController) {
        const auto& configs = _gameController->ReturnStagesConfigs();
        if (stage >= 0 && stage < static_cast<int>(configs.size()) && configs[static_cast<std::size_t>(stage)]) {
            config = configs[static_cast<std::size_t>(stage)].Get();
        }
    }
    if (_view) {
        _view->SetActive(true);
    }
    if (config != nullptr) {
        SetLabel(_stageName, config->StageName);
        if (_stageIamge) {
            _stageIamge->SetPicture(config->StageImage);
        }
    } else {
        // Content must list every stage scene; the screen still opens, without the stage's name.
        Log::Error("FinishView on '{}': the game controller has no _stageDataConfigs entry {} for scene '{}'",
                   GetGameObject().Name(), stage, GetScene().Name());
    }

    SetLabel(_wave, "波  " + waves);
    SetLabel(_time, "时间" + time);
    SetLabel(_kills, "杀敌" + kills);
    SetLabel(_earned, std::to_string(earned));

    if (!_doubleEarnButton) {
        return;
    }
    // With nothing earned there is nothing to double, so the offer is hidden.
    if (earned == 0) {
        HideDoubleEarn();
        return;
    }
    // Asked once, when the screen opens. The tint, the availability report and the press all use
    // this stored answer, so they agree with each other even if an ad loads or expires meanwhile.
    _adAvailableAtOpen = _adsSystem && _adsSystem->IsAvailableRV();
    _doubleEarnButton->SetNormalColor(_adAvailableAtOpen ? Available : Unavailable);
    // Show may run again on the same view; clearing first keeps a single listener, so one press
    // makes one offer. It also removes listeners that others have added to this button.
    _doubleEarnButton->RemoveAllListeners();
    _doubleEarnButton->AddListener([this] { OnDoubleEarn(); }, this);
}

void FinishView::OnDoubleEarn() {
    if (_waitingForAd || _watchedAd || _left) {
        return;
    }
    if (_analyticsHandler) {
        // Reported before the early return below, so presses without an ad are counted too.
        _analyticsHandler->AdAvailable(Rewarded, DoubleEarn, _adAvailableAtOpen);
    }
    if (!_adAvailableAtOpen || !_adsSystem) {
        HideDoubleEarn();
        return;
    }
    if (_analyticsHandler) {
        _analyticsHandler->AdStarted(Rewarded, DoubleEarn, std::string(AnalyticsNames::AdStart));
    }
    // Both the flag and the button must change before ShowRewarded, since the answer may arrive
    // before that call returns. Set afterwards, the flag would stay true with no answer left to
    // clear it.
    _waitingForAd = true;
    // One answer per press: the button stays put but deaf until the ad has ended.
    _doubleEarnButton->SetInteractable(false);
    // The callback holds a Ref and tests it, so an answer that comes after the view is gone does
    // nothing.
    _adsSystem->ShowRewarded(
        [self = Ref<FinishView>(this)](bool watched) {
            if (self) {
                self->OnDoubleEarnAnswer(watched);
            }
        },
        DoubleEarn);
}

// No money moves here: a watched ad changes the label, for example from 150 to 300, and sets
// _watchedAd, while the payment waits for Leave. Either outcome hides the button, so a canceled ad
// cannot be tried again on this screen.
void FinishView::OnDoubleEarnAnswer(bool watched) {
    _waitingForAd = false;
    if (watched) {
        if (_analyticsHandler) {
            _analyticsHandler->AdWatch(Rewarded, DoubleEarn, std::string(AnalyticsNames::AdWatched));
        }
        SetLabel(_earned, std::to_string(_earnedAmount * 2));
        HideDoubleEarn();
        _watchedAd = true;
    } else {
        if (_analyticsHandler) {
            _analyticsHandler->AdWatch(Rewarded, DoubleEarn, std::string(AnalyticsNames::AdCanceled));
        }
        HideDoubleEarn();
    }
}

void FinishView::HideDoubleEarn() {
    if (_doubleEarnButton) {
        _doubleEarnButton->GetGameObject().SetActive(false);
    }
}

// Returns true for the first caller only, and that caller goes on to change the scene. The flag is
// set before the payment, so a further call cannot pay again.
bool FinishView::Leave() {
    if (_left) {
        // Next and restart in one frame (or a double tap) would otherwise pay the earnings twice.
        return false;
    }
    _left = true;
    if (_moneySystem) {
        _moneySystem->Add(Credit());
    }
    // After leaving, no button may start another exit or a new ad.
    for (const Ref<Button>& button : {_nextButton, _restartButton, _doubleEarnButton}) {
        if (button) {
            button->SetInteractable(false);
        }
    }
    return true;
}

void FinishView::OnNext() {
    if (!Leave()) {
        return;
    }
    // The scene is left in this frame, and the tween manager drops what was running with it anyway; what
    // is stopped here is only what would otherwise animate during the last frame.
    if (auto* tweens = GetEngine().GetSystem<TweenManager>()) {
        tweens->KillAll();
    }
    OnCollect();
}

// The calls bound in content run first, then the reload of this same scene is requested.
void FinishView::OnRestartPressed() {
    if (!Leave()) {
        return;
    }
    OnRestart();
    GetEngine().LoadScene(GetScene().BuildIndex());
    if (auto* tweens = GetEngine().GetSystem<TweenManager>()) {
        tweens->KillAll();
    }
}

// Also reachable by name from content. Called that way it runs only the bound calls: it neither
// pays nor marks the screen as left, which is the work of Leave.
void FinishView::OnCollect() {
    _onPress.Invoke();
}

void FinishView::OnRestart() {
    _onPressRestart.Invoke();
}

} // namespace holdout
