#include "game/GameTypes.h"

#include "engine/content/AssetRegistry.h"
#include "engine/content/ComponentRegistry.h"
#include "framework/di/CameraHandler.h"
#include "framework/di/InjectCameraInCanvas.h"
#include "framework/di/MonoDI.h"
#include "framework/utils/OtherUtils.h"
#include "framework/waits/WaitSystem.h"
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

// The framework's behaviours have no editor values; content only needs to be able to place them.
template <typename T> void RegisterWithoutFields(ComponentRegistry& components, const char* name) {
    components.Register<T>(name, [](TypeBuilder<T>& /*t*/) {});
}

void RegisterFrameworkTypes(ComponentRegistry& components) {
    RegisterWithoutFields<MonoDI>(components, "MonoDI");
    RegisterWithoutFields<WaitSystem>(components, "WaitSystem");
    RegisterWithoutFields<OtherUtils>(components, "OtherUtils");
    RegisterWithoutFields<CameraHandler>(components, "CameraHandler");
    RegisterWithoutFields<InjectCameraInCanvas>(components, "InjectCameraInCanvas");
}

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
    RegisterFrameworkTypes(components);
    RegisterFlowTypes(components);
    RegisterUiTypes(components);
}

} // namespace holdout
