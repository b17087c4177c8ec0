/*
 * Shows and hides a claim screen on a single signal, ShowRewardAfterInter, with OnShow handling
 * both directions. The claim button does not close the screen directly: it fires the same signal
 * with `show` false, so closing comes back through OnShow and lifts the pause on the way.
 */
#include "game/ui/RewardAfterInterView.h"

#include <string>

#include <fmt/format.h>

#include "engine/content/TypeBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "game/base/signals/EconomySignals.h"
#include "game/base/signals/FlowSignals.h"

namespace holdout {

void RewardAfterInterView::DescribeInjection(InjectionTable<RewardAfterInterView>& t) {
    t.Get(&RewardAfterInterView::_canvasGroup).Get(&RewardAfterInterView::_image);
}

void RewardAfterInterView::Describe(TypeBuilder<RewardAfterInterView>& t) {
    t.Field("_claimButton", &RewardAfterInterView::_claimButton);
    t.Field("_countText", &RewardAfterInterView::_countText);
}

void RewardAfterInterView::OnSyncStart() {
    if (_signalBus) {
        _signalBus->Sub(*this, &RewardAfterInterView::OnShow);
    }
}

void RewardAfterInterView::OnShow(ShowRewardAfterInter signal) {
    if (_signalBus) {
        _signalBus->Fire(Pause{.value = signal.show});
    }
    // Follows the latest signal rather than the fade, so IsShown turns false as soon as closing
    // begins.
    _shown = signal.show;
    if (!_canvasGroup) {
        Log::Error("RewardAfterInterView on '{}' has no CanvasGroup of its own to fade", GetGameObject().Name());
        return;
    }
    if (signal.show) {
        // An image takes the pointer while it is a raycast target: that is what switching it on means here.
        if (_image) {
            _image->SetRaycastTarget(true);
        }
        UiTweens::Fade(*_canvasGroup, 1.0f, FadeSeconds);
        _canvasGroup->SetInteractable(true);
        _canvasGroup->SetBlocksRaycasts(true);
        if (_countText) {
            // Formatted rather than concatenated: g++ 12 warns falsely on "x" + to_string at -O3.
            _countText->SetText(fmt::format("x{}", signal.count));
        }
        if (_claimButton) {
            // OnShow can run many times; without clearing, a second show would make one press fire
            // two closing signals.
            _claimButton->RemoveAllListeners();
            _claimButton->AddListener(
                [this] {
                    if (_signalBus) {
                        // The count is a filler here, since the hiding branch never reads it.
                        _signalBus->Fire(ShowRewardAfterInter{.count = 0, .show = false});
                    }
                },
                this);
        }
        return;
    }
    // If the screen is shown again 0.2 s into this 0.5 s fade, `_shown` is true when the callback
    // runs and the image keeps taking the pointer.
    UiTweens::Fade(*_canvasGroup, 0.0f, FadeSeconds).OnComplete([self = Ref<RewardAfterInterView>(this)] {
        // Unless the screen was shown again during the fade.
        if (self && !self->_shown && self->_image) {
            self->_image->SetRaycastTarget(false);
        }
    });
    // Input is cut when the fade-out starts, not when it ends, so the claim button cannot be
    // pressed again while it fades.
    _canvasGroup->SetInteractable(false);
    _canvasGroup->SetBlocksRaycasts(false);
}

} // namespace holdout
