#pragma once

#include "engine/content/TypeBuilderFwd.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Tween.h"
#include "framework/di/InjectedMono.h"
#include "game/ui/FinishLevelHandler.h"

namespace holdout {

class AdsSystem;
class AnalyticsHandler;
class Button;
class CanvasGroup;
class Image;
class Text;
class WaitSystem;
class IWavesHandler;
struct ActivateRevievCanvas;

// The one revive of a stage attempt. When the hero or the house falls the stage pauses and this offer
// fades in with a countdown: a rewarded ad brings everything back (and boosts the guns), the close button
// (shown after a moment) or the end of the countdown loses the stage. Any answer spends the revive, so
// the next fall loses the stage at once.
class ReviveView : public InjectedMono {
    HOLDOUT_INJECTED(ReviveView, InjectedMono)

public:
    // Fixed rules of the offer, not tuning: 0.25 s fades, the close button fading in over 1 s from 2 s
    // after the offer opens, and a revive boost of one half.
    static constexpr float FadeSeconds = 0.25f;
    static constexpr float CloseButtonDelaySeconds = 2.0f;
    static constexpr float CloseButtonFadeSeconds = 1.0f;
    static constexpr float ReviveBoost = 0.5f;

    static void DescribeInjection(InjectionTable<ReviveView>& t);
    static void Describe(TypeBuilder<ReviveView>& t);

    // The ad button, with whether an ad could be had when the offer came up.
    void ClickButton(bool isAvailable);

    bool UsedLastChance() const { return _usedLastChance; }
    bool GameFinished() const { return _gameFinished; }
    // From the fall until the offer is answered.
    bool IsOpen() const { return _open; }
    bool CountdownRunning() const;

protected:
    void OnSyncStart() override;

private:
    void OnActivate(ActivateRevievCanvas signal);
    void OnFinish(FinishLevelHandler::FinishSignal signal);
    void Open();
    void OnShown();
    void GiveUp();
    void OnAdAnswer(bool watched);
    void CloseOffer();
    void StopCountdown();
    void FinishLost();
    void SetInteractive(bool interactive);
    Routine Countdown();

    Ref<AdsSystem> _adsSystem;
    Ref<AnalyticsHandler> _analyticsHandler;
    Ref<WaitSystem> _waitSystem;
    Ref<IWavesHandler> _wavesHandler;
    Ref<CanvasGroup> _canvasGroup;

    Ref<Image> _filledCircle;
    Ref<Text> _counter;
    Ref<Button> _adButton;
    Ref<Button> _closeAdButton;
    Ref<Text> _closeAdText;
    int _viewActiveTime = 5;

    bool _usedLastChance = false;
    bool _gameFinished = false;
    bool _open = false;
    bool _adAvailable = false;
    bool _waitingForAd = false;
    RoutineHandle _waitForAction;
    TweenHandle _fill;
};

} // namespace holdout
