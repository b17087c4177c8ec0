#pragma once

#include "engine/content/TypeBuilderFwd.h"
#include "framework/di/InjectedMono.h"

namespace holdout {

// Kept so that stage content placing it still loads; pausing is done by the receivers of `Pause`.
class PauseHandler : public InjectedMono {
    HOLDOUT_INJECTED(PauseHandler, InjectedMono)

public:
    static void Describe(TypeBuilder<PauseHandler>& /*t*/) {}
};

} // namespace holdout
