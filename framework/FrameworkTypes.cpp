/*
 * Makes the framework's components known to the registry by name. Most go through a helper that
 * supplies an empty description, so their classes need no describing function; the last two are
 * registered without that helper.
 */
#include "framework/FrameworkTypes.h"

#include "engine/content/ComponentRegistry.h"
#include "framework/di/CameraHandler.h"
#include "framework/di/InjectCameraInCanvas.h"
#include "framework/di/MonoDI.h"
#include "framework/pools/PoolManager.h"
#include "framework/utils/BoundsProvider.h"
#include "framework/utils/Follow.h"
#include "framework/utils/OtherUtils.h"
#include "framework/waits/CoroutineHelper.h"
#include "framework/waits/WaitSystem.h"

namespace holdout {
namespace {

// Services with no editor values; content only needs to be able to place them.
template <typename T> void RegisterWithoutFields(ComponentRegistry& components, const char* name) {
    // The empty callback declares no fields, so T is registered by name alone.
    components.Register<T>(name, [](TypeBuilder<T>& /*t*/) {});
}

} // namespace

// Each name is a string separate from the C++ type, so renaming a class does not change the name
// content uses.
void RegisterFrameworkTypes(ComponentRegistry& components) {
    RegisterWithoutFields<MonoDI>(components, "MonoDI");
    RegisterWithoutFields<WaitSystem>(components, "WaitSystem");
    RegisterWithoutFields<CoroutineHelper>(components, "CoroutineHelper");
    RegisterWithoutFields<OtherUtils>(components, "OtherUtils");
    RegisterWithoutFields<PoolManager>(components, "PoolManager");
    // The references in this class and the next are filled by injection, so they are not offered
    // as content fields.
    RegisterWithoutFields<CameraHandler>(components, "CameraHandler");
    RegisterWithoutFields<InjectCameraInCanvas>(components, "InjectCameraInCanvas");
    components.Register<Follow>("Follow");
    components.Register<BoundsProvider>("BoundsProvider");
}

} // namespace holdout
