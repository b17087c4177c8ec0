#pragma once

#include "framework/di/InjectedMono.h"

namespace holdout {

// Placed in the stage scenes but never asked for anything; the pools work without it. Its destroy step
// is empty on purpose: it has no subscriptions to remove.
class PoolManager : public InjectedMono {
protected:
    void OnDestroy() override {}
};

} // namespace holdout
