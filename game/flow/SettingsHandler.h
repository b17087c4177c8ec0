#pragma once

#include <string>
#include <vector>

#include "engine/content/TypeBuilderFwd.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "framework/di/InjectedMono.h"
#include "game/base/signals/OwnedSignals.h"

namespace holdout {

class Button;
class Canvas;
class IPreferenceStore;

// The in-level settings panel: pause, the vibration switch, leave to the main menu, restart. Its button
// is there only while the stage is being played, and it cannot be opened over the bonus or rating views.
//
// Each of the panel's buttons is named by a field here and bound when the panel starts.
class SettingsHandler : public InjectedMono {
    HOLDOUT_INJECTED(SettingsHandler, InjectedMono)

public:
    // Vibration is on unless the store holds 1 under PrefsKeys::Haptic. Writing stores 0 for on and 1 for
    // off, so what is written reads back unchanged.
    static bool IsHaptic(const IPreferenceStore& preferences);
    static void SetIsHaptic(IPreferenceStore& preferences, bool isHaptic);

    static void DescribeInjection(InjectionTable<SettingsHandler>& t);
    static void Describe(TypeBuilder<SettingsHandler>& t);

    // Opens the panel (pausing the stage), or closes it if it is open; ignored while another modal view
    // is up.
    void OpenView();
    void CloseView();
    // Shows the vibration switch in its current state.
    void UpdateView();
    // Leaves the stage and loads it again from its start.
    void RestartLevel();
    void OnEnableHaptic();
    void OnDisableHaptic();
    void OpenPrivacyPolicy();

    bool IsOpen() const { return _isOpen; }
    bool CanClick() const { return _canClick; }

    void LateUpdate() override;

protected:
    void OnSyncStart() override;

private:
    void OnStart(records::StartMenu::OnStartLevel signal);
    void OnFinishLevel(records::FinishLevelHandler::FinishSignal signal);
    void GoHome();
    // What leaving the stage in the middle costs: the saved progress, and a lost level in the reports.
    void LeaveStage();
    static void SetShown(const Ref<GameObject>& object, bool shown);
    void Bind(const Ref<Button>& button, void (SettingsHandler::*action)());

    // Switched off while the panel is open, so nothing under it takes the player's touches.
    std::vector<Ref<Canvas>> _otherCanvases;
    std::string _url;
    Ref<GameObject> _view;
    Ref<GameObject> _root;
    Ref<GameObject> _hapticOn;
    Ref<GameObject> _hapticOff;
    Ref<Button> _homeButton;
    // The panel's other buttons.
    Ref<Button> _openButton;
    Ref<Button> _closeButton;
    Ref<Button> _restartButton;
    Ref<Button> _enableHapticButton;
    Ref<Button> _disableHapticButton;
    Ref<Button> _privacyPolicyButton;
    bool _isOpen = false;
    bool _canClick = true;
};

} // namespace holdout
