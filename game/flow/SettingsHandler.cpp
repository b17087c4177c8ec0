/*
 * Runs the in-level settings panel by turning button presses and signals into three kinds of
 * change: the panel's visibility, the stored vibration preference and the loaded scene. Opening
 * and closing mirror each other, each firing Pause, toggling the view and switching the other
 * canvases. The stage's start and finish signals show and hide the root object. Both ways out of
 * the stage go through LeaveStage first and load a scene last.
 */
#include "game/flow/SettingsHandler.h"

#include <functional>

#include "engine/content/TypeBuilder.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/platform/IUrlOpener.h"
#include "engine/prefs/IPreferenceStore.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "framework/utils/UiHelper.h"
#include "game/base/PrefsKeys.h"
#include "game/base/signals/BonusSignals.h"
#include "game/base/signals/EconomySignals.h"
#include "game/base/signals/FlowSignals.h"

namespace holdout {
namespace {

// Does nothing when the engine has no TweenManager.
void StopEveryTween(Engine& engine) {
    if (auto* tweens = engine.GetSystem<TweenManager>()) {
        tweens->KillAll();
    }
}

} // namespace

bool SettingsHandler::IsHaptic(const IPreferenceStore& preferences) {
    return PrefsKeys::GetInt(preferences, PrefsKeys::Haptic) != 1;
}

void SettingsHandler::SetIsHaptic(IPreferenceStore& preferences, bool isHaptic) {
    PrefsKeys::SetInt(preferences, PrefsKeys::Haptic, isHaptic ? 0 : 1);
}

void SettingsHandler::DescribeInjection(InjectionTable<SettingsHandler>& t) {
    t.Sub(&SettingsHandler::OnStart).Sub(&SettingsHandler::OnFinishLevel);
}

void SettingsHandler::Describe(TypeBuilder<SettingsHandler>& t) {
    t.Field("_otherCanvases", &SettingsHandler::_otherCanvases);
    t.Field("_url", &SettingsHandler::_url);
    t.Field("_view", &SettingsHandler::_view);
    t.Field("_root", &SettingsHandler::_root);
    t.Field("_hapticOn", &SettingsHandler::_hapticOn);
    t.Field("_hapticOff", &SettingsHandler::_hapticOff);
    t.Field("_homeButton", &SettingsHandler::_homeButton);
    t.Field("_openButton", &SettingsHandler::_openButton);
    t.Field("_closeButton", &SettingsHandler::_closeButton);
    t.Field("_restartButton", &SettingsHandler::_restartButton);
    t.Field("_enableHapticButton", &SettingsHandler::_enableHapticButton);
    t.Field("_disableHapticButton", &SettingsHandler::_disableHapticButton);
    t.Field("_privacyPolicyButton", &SettingsHandler::_privacyPolicyButton);
}

void SettingsHandler::OnSyncStart() {
    // Closing first puts everything in a known state whatever the content was saved with: Pause is
    // released, the view is hidden and the other canvases are enabled. The root then stays hidden
    // until OnStart.
    CloseView();
    UpdateView();
    SetShown(_root, false);
    Bind(_homeButton, &SettingsHandler::GoHome);
    Bind(_openButton, &SettingsHandler::OpenView);
    Bind(_closeButton, &SettingsHandler::CloseView);
    Bind(_restartButton, &SettingsHandler::RestartLevel);
    Bind(_enableHapticButton, &SettingsHandler::OnEnableHaptic);
    Bind(_disableHapticButton, &SettingsHandler::OnDisableHaptic);
    Bind(_privacyPolicyButton, &SettingsHandler::OpenPrivacyPolicy);
    if (_signalBus) {
        // Within this class only OpenView tests `_canClick`, so a panel that is already open can
        // still be closed by its close button or by a tap beside it.
        _signalBus->Sub<ShowRewardAfterInter>(*this, [this](ShowRewardAfterInter signal) { _canClick = !signal.show; });
        _signalBus->Sub<OpenRateUs>(*this, [this](OpenRateUs signal) { _canClick = !signal.show; });
    }
}

// A button that content leaves unset is skipped, so a panel may lack some of them. The member
// pointer lets one listener form serve all the actions.
void SettingsHandler::Bind(const Ref<Button>& button, void (SettingsHandler::*action)()) {
    if (button) {
        button->AddListener([this, action] { (this->*action)(); }, this);
    }
}

void SettingsHandler::OnStart(records::StartMenu::OnStartLevel /*signal*/) {
    SetShown(_root, true);
}

void SettingsHandler::OnFinishLevel(records::FinishLevelHandler::FinishSignal /*signal*/) {
    SetShown(_root, false);
}

void SettingsHandler::OpenView() {
    if (!_canClick) {
        return;
    }
    // The open button works as a toggle. The `_canClick` test comes before this one, so while
    // clicks are blocked the button does not close the panel either.
    if (_isOpen) {
        CloseView();
        return;
    }
    if (_signalBus) {
        _signalBus->Fire(Pause{.value = true});
    }
    SetShown(_view, true);
    _isOpen = true;
    for (const Ref<Canvas>& canvas : _otherCanvases) {
        if (canvas) {
            canvas->SetEnabled(false);
        }
    }
}

// Does not test `_isOpen`: each call fires Pause with false, even when the panel is already
// closed. OnSyncStart relies on this to set the initial state.
void SettingsHandler::CloseView() {
    if (_signalBus) {
        _signalBus->Fire(Pause{.value = false});
    }
    SetShown(_view, false);
    _isOpen = false;
    for (const Ref<Canvas>& canvas : _otherCanvases) {
        if (canvas) {
            canvas->SetEnabled(true);
        }
    }
}

void SettingsHandler::LateUpdate() {
    if (!_isOpen) {
        return;
    }
    // A tap beside the panel closes it; a tap on one of its buttons has done its own work already.
    if (GetInput().GetPointerUp() && !UiHelper::IsOnUi(GetEngine())) {
        CloseView();
    }
    // Repeated each frame while the panel is open, so the switch also follows a preference changed
    // elsewhere.
    UpdateView();
}

// Exactly one of the two objects is meant to show, and it is the opposite of what the names
// suggest: `_hapticOn` appears while vibration is off and `_hapticOff` while it is on. A stored 1
// makes IsHaptic false and so shows `_hapticOn`.
void SettingsHandler::UpdateView() {
    const bool isHaptic = IsHaptic(GetEngine().GetPreferences());
    SetShown(_hapticOn, !isHaptic);
    SetShown(_hapticOff, isHaptic);
}

void SettingsHandler::OnEnableHaptic() {
    SetIsHaptic(GetEngine().GetPreferences(), true);
    UpdateView();
}

void SettingsHandler::OnDisableHaptic() {
    SetIsHaptic(GetEngine().GetPreferences(), false);
    UpdateView();
}

// Must run before the scene load, while this behaviour and its signal bus still exist.
void SettingsHandler::LeaveStage() {
    if (_signalBus) {
        _signalBus->Fire(DeleteSavedGameplayData{});
        _signalBus->Fire(TriggerLoseAnalytics{.result = "leave"});
    }
    StopEveryTween(GetEngine());
}

void SettingsHandler::GoHome() {
    Engine& engine = GetEngine();
    LeaveStage();
    // Index 1 is the main menu in the build order. The load comes last because outside a frame it
    // replaces this scene, and this behaviour with it, at once.
    engine.LoadScene(1);
}

void SettingsHandler::RestartLevel() {
    Engine& engine = GetEngine();
    const int active = GetScene().BuildIndex();
    LeaveStage();
    engine.LoadScene(active);
}

void SettingsHandler::OpenPrivacyPolicy() {
    IUrlOpener::Open(GetEngine(), _url);
}

// Accepts an unset reference, so callers need not check which objects the content provides.
void SettingsHandler::SetShown(const Ref<GameObject>& object, bool shown) {
    if (object) {
        object->SetActive(shown);
    }
}

} // namespace holdout
