/*
 * Turns wave, time, pause and countdown signals into HUD text, fades and a draining circle. A
 * countdown has two halves started together: a routine that writes the seconds left and a tween
 * that empties the circle. Both follow _paused, so they stay in step, and both are stopped before
 * another countdown begins. EndCountdown brings the combat picture back and refills the circle for
 * the next use.
 */
#include "game/ui/WavesView.h"

#include <string>

#include "engine/content/TypeBuilder.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/routine/Wait.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "framework/utils/OtherUtils.h"
#include "game/base/PrefsKeys.h"
#include "game/base/signals/FlowSignals.h"

namespace holdout {

void WavesView::DescribeInjection(InjectionTable<WavesView>& t) {
    t.In(&WavesView::_utils)
        .Sub(&WavesView::OnUpdateWave)
        .Sub(&WavesView::OnUpdateTime)
        .Sub(&WavesView::OnNextWaveCounter)
        .Sub(&WavesView::OnPause);
}

void WavesView::Describe(TypeBuilder<WavesView>& t) {
    t.Field("_waveCounterBlock", &WavesView::_waveCounterBlock);
    t.Field("_timeCounterBlock", &WavesView::_timeCounterBlock);
    t.Field("_waveCounter", &WavesView::_waveCounter);
    t.Field("_nextWaveText", &WavesView::_nextWaveText);
    t.Field("_timeCounter", &WavesView::_timeCounter);
    t.Field("_waveUpdateTime", &WavesView::_waveUpdateTime);
    t.Field("_combatImage", &WavesView::_combatImage);
    t.Field("_fillingCircle", &WavesView::_fillingCircle);
}

void WavesView::OnSyncStart() {
    // Extreme mode counts survival time in place of waves.
    const bool extreme = PrefsKeys::GetInt(GetEngine().GetPreferences(), PrefsKeys::ExtremeMode) == 1;
    if (GameObject* block = _timeCounterBlock.Get()) {
        block->SetActive(extreme);
    }
    if (GameObject* block = _waveCounterBlock.Get()) {
        block->SetActive(!extreme);
    }
}

void WavesView::OnUpdateWave(const UpdateWave& signal) {
    if (Text* text = _waveCounter.Get()) {
        text->SetText(signal.text);
    }
}

void WavesView::OnUpdateTime(const UpdateTime& signal) {
    if (Text* text = _timeCounter.Get()) {
        text->SetText(OtherUtils::ConvertSecondsInMinutes(signal.overallTime));
    }
}

void WavesView::OnPause(const Pause& signal) {
    // Stored even with no fill active: Countdown reads it after each frame, and OnNextWaveCounter
    // when it creates a fill.
    _paused = signal.value;
    if (_fill.IsActive()) {
        if (_paused) {
            _fill.Pause();
        } else {
            _fill.Resume();
        }
    }
}

void WavesView::OnNextWaveCounter(const NextWaveCounter& signal) {
    // The old routine has to go first, or two would write to the same text and the older would end
    // the newer one's display early.
    if (IsRoutineRunning(_countdown)) {
        StopRoutine(_countdown);
    }
    _fill.Kill();
    // No time to wait: the panel goes straight to its combat state and no routine starts.
    if (signal.nextWaveTime <= 0) {
        EndCountdown();
        return;
    }
    if (CanvasGroup* group = _waveUpdateTime.Get()) {
        UiTweens::Fade(*group, 1.0f, FadeSeconds);
    }
    if (CanvasGroup* group = _combatImage.Get()) {
        UiTweens::Fade(*group, 0.0f, FadeSeconds);
    }
    if (Image* circle = _fillingCircle.Get()) {
        _fill = UiTweens::Fill(*circle, 0.0f, static_cast<float>(signal.nextWaveTime)).SetEase(Ease::Linear);
        // A countdown that arrives during a pause starts held, matching the routine, until OnPause
        // resumes it.
        if (_paused) {
            _fill.Pause();
        }
    }
    _countdown = StartRoutine(Countdown(signal.nextWaveTime));
}

Routine WavesView::Countdown(int seconds) {
    // Counted frame by frame in game time, so a pause holds the number exactly where it stands; what a
    // frame overshoots a second by counts towards the next one.
    float elapsed = 0.0f;
    for (int left = seconds; left > 0; --left) {
        if (Text* text = _nextWaveText.Get()) {
            text->SetText(std::to_string(left));
        }
        while (elapsed < StepSeconds) {
            co_await Wait::NextFrame();
            if (!_paused) {
                elapsed += GetEngine().GetTime().DeltaTime();
            }
        }
        // Subtracting keeps the remainder. With frames of 0.75 s the first number ends at 1.5 and
        // leaves 0.5, so the second ends after one frame, at 1.25. A 2.5 s frame leaves 1.5, and
        // the next number passes without a wait.
        elapsed -= StepSeconds;
    }
    EndCountdown();
}

void WavesView::EndCountdown() {
    if (CanvasGroup* group = _waveUpdateTime.Get()) {
        UiTweens::Fade(*group, 0.0f, FadeSeconds).OnComplete([self = Ref<WavesView>(this)] {
            // A new countdown can start within the fade's 0.1 s; refilling then would overwrite
            // its draining circle.
            if (self && !self->CountdownRunning()) {
                if (Image* circle = self->_fillingCircle.Get()) {
                    circle->SetFillAmount(1.0f);
                }
            }
        });
    } else if (Image* circle = _fillingCircle.Get()) {
        // With no group to fade out, there is nothing to wait for and the circle refills at once.
        circle->SetFillAmount(1.0f);
    }
    if (CanvasGroup* group = _combatImage.Get()) {
        UiTweens::Fade(*group, 1.0f, FadeSeconds);
    }
}

} // namespace holdout
