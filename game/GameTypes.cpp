#include "game/GameTypes.h"

#include "engine/content/AssetRegistry.h"
#include "engine/content/ComponentRegistry.h"
#include "game/flow/FirstScene.h"
#include "game/flow/PauseHandler.h"
#include "game/flow/RestartSceneUtilSystem.h"
#include "game/flow/SceneProgression.h"
#include "game/flow/SettingsHandler.h"
#include "game/flow/StartMenu.h"
#include "game/flow/TimeScaler.h"
#include "game/ui/GDPRCanvas.h"

namespace holdout {
namespace {

void RegisterFlowTypes(ComponentRegistry& components) {
    components.Register<SceneProgression>("SceneProgression");
    components.Register<FirstScene>("FirstScene");
    components.Register<StartMenu>("StartMenu");
    components.Register<SettingsHandler>("SettingsHandler");
    components.Register<PauseHandler>("PauseHandler");
    components.Register<RestartSceneUtilSystem>("RestartSceneUtilSystem");
    components.Register<TimeScaler>("TimeScaler");
}

void RegisterUiTypes(ComponentRegistry& components) {
    components.Register<GDPRCanvas>("GDPRCanvas");
}

} // namespace

void RegisterGameTypes(ComponentRegistry& components, AssetRegistry& /*assets*/) {
    RegisterFlowTypes(components);
    RegisterUiTypes(components);
}

} // namespace holdout
