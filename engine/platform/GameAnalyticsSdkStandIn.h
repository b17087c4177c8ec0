#pragma once

#include "engine/core/IEngineSystem.h"

namespace holdout {

// Where the game-analytics SDK would be: initialised by the start-up scene every time it runs. The
// design, progression and ad events go through the game's analytics front-end, not through here. A
// desktop has no such SDK, so this only counts and logs. One per engine, found with
// `GetSystem<GameAnalyticsSdkStandIn>()`.
class GameAnalyticsSdkStandIn final : public IEngineSystem {
public:
    void Step(FramePhase /*phase*/, float /*deltaTime*/) override {}

    void Initialize();
    bool IsInitialized() const { return _initializeCount > 0; }
    int InitializeCount() const { return _initializeCount; }

private:
    int _initializeCount = 0;
};

} // namespace holdout
