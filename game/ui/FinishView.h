#pragma once

#include <string>

#include "engine/content/SceneEvent.h"
#include "engine/content/TypeBuilderFwd.h"
#include "engine/core/Object.h"
#include "framework/di/InjectedMono.h"

namespace holdout {

class AdsSystem;
class AnalyticsHandler;
class Button;
class IGameController;
class GameObject;
class Image;
class MoneySystem;
class Text;

// The results screen of a stage, won or lost: the stage's name and picture, the waves, time and kills,
// the jetons earned, and a rewarded ad that doubles them. Leaving through next or restart credits what
// was earned (twice it after the ad) and runs the call lists content wires to the buttons.
//
// Whether a double-earn ad can be had is asked once, when the screen opens: a press later acts on that
// answer, so a player who saw the grey button never gets an ad that loaded meanwhile.
class FinishView : public InjectedMono {
    HOLDOUT_INJECTED(FinishView, InjectedMono)

public:
    static void DescribeInjection(InjectionTable<FinishView>& t);
    static void Describe(TypeBuilder<FinishView>& t);

    void Show(std::string waves, std::string time, std::string kills, int earned);
    // Runs `_onPress` (the next button's calls).
    void OnCollect();
    // Runs `_onPressRestart` (the restart button's calls).
    void OnRestart();

    bool WatchedAd() const { return _watchedAd; }
    bool IsShown() const { return _shown; }
    // What leaving credits now: the earnings, twice them after the ad.
    int Credit() const { return _watchedAd ? _earnedAmount * 2 : _earnedAmount; }

protected:
    void OnSyncStart() override;

private:
    void OnDoubleEarn();
    void OnDoubleEarnAnswer(bool watched);
    void OnNext();
    void OnRestartPressed();
    // Credits the purse once, whichever way the player leaves; false when the screen was left already.
    bool Leave();
    void HideDoubleEarn();

    Ref<AdsSystem> _adsSystem;
    Ref<MoneySystem> _moneySystem;
    Ref<IGameController> _gameController;
    Ref<AnalyticsHandler> _analyticsHandler;

    Ref<GameObject> _view;
    Ref<Image> _stageIamge;
    Ref<Text> _stageName;
    Ref<Text> _wave;
    Ref<Text> _time;
    Ref<Text> _kills;
    Ref<Text> _earned;
    // Kept for content that names it; the doubled amount is shown in `_earned`.
    Ref<Text> _doubleEarned;
    Ref<Button> _doubleEarnButton;
    Ref<Button> _restartButton;
    Ref<Button> _nextButton;
    SceneEvent _onPress;
    SceneEvent _onPressRestart;

    bool _watchedAd = false;
    bool _shown = false;
    bool _left = false;
    bool _adAvailableAtOpen = false;
    bool _waitingForAd = false;
    int _earnedAmount = 0;
};

} // namespace holdout
