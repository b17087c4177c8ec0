#include "engine/platform/GameAnalyticsSdkStandIn.h"

#include "engine/core/Log.h"

namespace holdout {

void GameAnalyticsSdkStandIn::Initialize() {
    ++_initializeCount;
    Log::Info("game analytics sdk: initialise");
}

} // namespace holdout
