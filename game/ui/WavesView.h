#pragma once

#include "engine/content/TypeBuilderFwd.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Tween.h"
#include "framework/di/InjectedMono.h"

namespace holdout {

class CanvasGroup;
class GameObject;
class Image;
class OtherUtils;
class Text;
struct NextWaveCounter;
struct Pause;
struct UpdateTime;
struct UpdateWave;

// The stage HUD's wave panel: the wave caption of a classic stage or the survival time of extreme mode,
// and between waves a countdown that replaces the combat picture. It only shows what the wave director
// tells it.
class WavesView : public InjectedMono {
    HOLDOUT_INJECTED(WavesView, InjectedMono)

public:
    // Fixed by the design: the countdown and the combat picture swap with 0.1 s fades, and the countdown
    // goes down one a second.
    static constexpr float FadeSeconds = 0.1f;
    static constexpr float StepSeconds = 1.0f;

    static void DescribeInjection(InjectionTable<WavesView>& t);
    static void Describe(TypeBuilder<WavesView>& t);

    bool CountdownRunning() const { return IsRoutineRunning(_countdown); }

protected:
    void OnSyncStart() override;

private:
    void OnUpdateWave(const UpdateWave& signal);
    void OnUpdateTime(const UpdateTime& signal);
    void OnNextWaveCounter(const NextWaveCounter& signal);
    void OnPause(const Pause& signal);
    Routine Countdown(int seconds);
    void EndCountdown();

    Ref<OtherUtils> _utils;
    Ref<GameObject> _waveCounterBlock;
    Ref<GameObject> _timeCounterBlock;
    Ref<Text> _waveCounter;
    Ref<Text> _nextWaveText;
    Ref<Text> _timeCounter;
    Ref<CanvasGroup> _waveUpdateTime;
    Ref<CanvasGroup> _combatImage;
    Ref<Image> _fillingCircle;

    bool _paused = false;
    RoutineHandle _countdown;
    TweenHandle _fill;
};

} // namespace holdout
