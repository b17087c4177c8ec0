/*
 * Drives a star-rating dialog through the signal bus. An OpenRateUs signal shows or hides it, and
 * a star press paints the row and rearms the confirm button with that star's rating. Confirm and
 * no-thanks both end in Answer, which stores the preference and fires OpenRateUs with `show`
 * false, so closing runs through OnOpen just as opening does.
 */
#include "game/ui/RateUsView.h"

#include <algorithm>

#include "engine/content/TypeBuilder.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/IUrlOpener.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiTweens.h"
#include "game/base/AnalyticsNames.h"
#include "game/base/PrefsKeys.h"
#include "game/base/signals/BonusSignals.h"
#include "game/base/signals/FlowSignals.h"
#include "game/monetisation/AnalyticsHandler.h"
#include "game/ui/Star.h"

namespace holdout {
namespace {
const std::string NewPlayer(AnalyticsNames::ReasonNewPlayer);
} // namespace

void RateUsView::DescribeInjection(InjectionTable<RateUsView>& t) {
    t.Get(&RateUsView::_canvasGroup).In(&RateUsView::_analyticsHandler);
}

void RateUsView::Describe(TypeBuilder<RateUsView>& t) {
    t.Field("_androidURL", &RateUsView::_androidURL);
    t.Field("_iosURL", &RateUsView::_iosURL);
    t.Field("_stars", &RateUsView::_stars);
    t.Field("_checkedStar", &RateUsView::_checkedStar);
    t.Field("_uncheckedStar", &RateUsView::_uncheckedStar);
    t.Field("_rateUsButton", &RateUsView::_rateUsButton);
    t.Field("_noThanksButton", &RateUsView::_noThanksButton);
}

void RateUsView::OnSyncStart() {
    if (_rateUsButton) {
        // There is nothing to confirm until a star is picked; ClickedOnStar enables the button.
        _rateUsButton->SetInteractable(false);
    }
    if (_noThanksButton) {
        _noThanksButton->AddListener([this] { NoThanks(); }, this);
    }
    if (_signalBus) {
        _signalBus->Sub(*this, &RateUsView::OnOpen);
    }
}

void RateUsView::OnOpen(OpenRateUs signal) {
    if (_signalBus) {
        // Pause carries the same flag as the dialog, so the closing signal from Answer also lifts
        // the pause.
        _signalBus->Fire(Pause{.value = signal.show});
    }
    if (!_canvasGroup) {
        Log::Error("RateUsView on '{}' has no CanvasGroup of its own to fade", GetGameObject().Name());
        return;
    }
    UiTweens::Fade(*_canvasGroup, signal.show ? 1.0f : 0.0f, FadeSeconds);
    _canvasGroup->SetInteractable(signal.show);
    _canvasGroup->SetBlocksRaycasts(signal.show);
}

void RateUsView::ClickedOnStar(Star& star) {
    // A star is matched by identity and its position becomes the rating, so `_stars` must be
    // listed from lowest to highest.
    const auto at = std::find_if(_stars.begin(), _stars.end(), [&](const Ref<Star>& s) { return s.Get() == &star; });
    if (at == _stars.end()) {
        Log::Error("RateUsView on '{}': star '{}' is not in its _stars", GetGameObject().Name(),
                   star.GetGameObject().Name());
        return;
    }
    const auto index = static_cast<int>(at - _stars.begin());
    for (std::size_t i = 0; i < _stars.size(); ++i) {
        if (_stars[i]) {
            // The row fills up to and including the pressed star: with five stars and index 2,
            // stars 0 to 2 are checked, 3 and 4 unchecked.
            _stars[i]->SetupSprite(static_cast<int>(i) <= index ? _checkedStar : _uncheckedStar);
        }
    }
    if (!_rateUsButton) {
        return;
    }
    // Each pick replaces the listener, so moving from the third star to the fourth sends one
    // answer, not two.
    _rateUsButton->RemoveAllListeners();
    _rateUsButton->SetInteractable(true);
    // With five stars, index 4 gives 4 + 1 == 5 and is the top; index 2 is not and reports 3.
    const bool top = index + 1 == static_cast<int>(_stars.size());
    _rateUsButton->AddListener(
        [this, top, index] {
            if (top) {
                IUrlOpener::Open(GetEngine(), _androidURL);
                Answer(TopRating);
            } else {
                Answer(index + 1);
            }
        },
        this);
}

void RateUsView::Answer(int rating) {
    PrefsKeys::SetInt(GetEngine().GetPreferences(), PrefsKeys::RateUs, 1);
    if (_signalBus) {
        _signalBus->Fire(OpenRateUs{.show = false});
    }
    if (_analyticsHandler) {
        _analyticsHandler->RateUs(NewPlayer, rating);
    }
}

void RateUsView::NoThanks() {
    // Zero lies below the lowest star rating, 1, so a refusal can be told from a rating in the
    // analytics.
    Answer(0);
}

} // namespace holdout
