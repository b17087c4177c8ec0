#pragma once

#include "engine/content/TypeBuilderFwd.h"
#include "framework/di/InjectedMono.h"

namespace holdout {

// Kept so that stage content placing it still loads; restarting goes through the settings panel and the
// results screen.
class RestartSceneUtilSystem : public InjectedMono {
    HOLDOUT_INJECTED(RestartSceneUtilSystem, InjectedMono)

public:
    static void Describe(TypeBuilder<RestartSceneUtilSystem>& /*t*/) {}
};

} // namespace holdout
