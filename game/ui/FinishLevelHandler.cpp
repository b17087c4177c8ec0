/*
 * Takes the stage from its finish signal to the results screen, then stores progress when the
 * player leaves. OnFinishLevel keeps the signal and starts the delay, and OpenResults uses the
 * kept signal once the delay is over. CompletedLevel and Restart both run RecordCompletion before
 * they load a scene, because it works out the stage from the scene still on screen.
 */
#include "game/ui/FinishLevelHandler.h"

#include "engine/content/TypeBuilder.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/prefs/IPreferenceStore.h"
#include "framework/waits/WaitSystem.h"
#include "game/base/IGameController.h"
#include "game/base/PrefsKeys.h"
#include "game/base/signals/EconomySignals.h"
#include "game/flow/SceneProgression.h"
#include "game/meta/MoneySystem.h"
#include "game/ui/FinishView.h"

namespace holdout {

void FinishLevelHandler::DescribeInjection(InjectionTable<FinishLevelHandler>& t) {
    t.InInterface(&FinishLevelHandler::_gameController)
        .In(&FinishLevelHandler::_money)
        .In(&FinishLevelHandler::_wait)
        .Sub(&FinishLevelHandler::OnFinishLevel);
}

void FinishLevelHandler::Describe(TypeBuilder<FinishLevelHandler>& t) {
    t.Field("_success", &FinishLevelHandler::_success);
    t.Field("_fail", &FinishLevelHandler::_fail);
    t.Field("_delayOnWin", &FinishLevelHandler::_delayOnWin).Min(0.0);
    t.Operation("CompletedLevel", &FinishLevelHandler::CompletedLevel);
    t.Operation("Restart", &FinishLevelHandler::Restart);
    t.Operation("OnPressReplay", &FinishLevelHandler::OnPressReplay);
    t.Operation("OnPressNext", &FinishLevelHandler::OnPressNext);
}

void FinishLevelHandler::OnFinishLevel(FinishSignal s) {
    if (_wasCalled) {
        Log::Warning("Ignore second time call");
        return;
    }
    // Set before the wait begins, so a second signal during the delay is dropped too and the
    // points are credited once. The signal is kept in a member because OpenResults takes no
    // arguments.
    _wasCalled = true;
    _finish = std::move(s);
    if (_wait) {
        _wait->WaitRoutine(_delayOnWin, *this, &FinishLevelHandler::OpenResults);
    } else {
        Log::Error("FinishLevelHandler on '{}' has no WaitSystem in its scene; opening the results at once",
                   GetGameObject().Name());
        OpenResults();
    }
}

void FinishLevelHandler::OpenResults() {
    // Credited before the screen is looked up, so a missing screen does not cost the player the
    // points.
    if (_money) {
        _money->Add(_finish.AmountOfPoints);
    }
    if (!_success) {
        Log::Error("FinishLevelHandler on '{}' has no _success screen to open", GetGameObject().Name());
        return;
    }
    const FinishData& data = _finish.Data;
    _success->Show(data.waves, data.time, data.kills, data.earned);
}

void FinishLevelHandler::RecordCompletion() {
    // Fired ahead of the win check, so a loss drops the saved progress as well.
    if (_signalBus) {
        _signalBus->Fire(DeleteSavedGameplayData{});
    }
    if (!_gameController || !_gameController->IsWin()) {
        return;
    }
    IPreferenceStore& prefs = GetEngine().GetPreferences();
    const int index = GetScene().BuildIndex();
    const int stage = index - IGameController::FirstStageBuildIndex;
    // The stage after this one is stage number index - 1.
    if (PrefsKeys::GetInt(prefs, PrefsKeys::LastUnlockedStage) < index - 1) {
        if (index + 1 < GetEngine().SceneCount()) {
            PrefsKeys::SetInt(prefs, PrefsKeys::LastUnlockedStage, index - 1);
            PrefsKeys::SetInt(prefs, PrefsKeys::WasUnlockedNewStage, 1);
            prefs.SetInt(PrefsKeys::Format(PrefsKeys::StageUnlocked, index - 1), 1);
        }
        if (index == ExtremeModeBuildIndex) {
            PrefsKeys::SetInt(prefs, PrefsKeys::ExtremeModeUnlocked, 1);
        }
    }
    // Written after every win, even when nothing new was unlocked.
    PrefsKeys::SetInt(prefs, PrefsKeys::LastPlayedStage, stage);
}

void FinishLevelHandler::CompletedLevel() {
    RecordCompletion();
    GetEngine().LoadScene(MainMenuBuildIndex);
}

void FinishLevelHandler::Restart() {
    RecordCompletion();
    GetEngine().LoadScene(GetScene().BuildIndex());
}

// Unlike Restart, this and OnPressNext leave the unlock bookkeeping alone and only change the
// scene.
void FinishLevelHandler::OnPressReplay() {
    if (_sceneProgression) {
        _sceneProgression->ReloadScene();
    }
}

void FinishLevelHandler::OnPressNext() {
    if (_sceneProgression) {
        _sceneProgression->LoadNextScene(true);
    }
}

} // namespace holdout
