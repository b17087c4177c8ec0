#pragma once

#include "engine/core/IEngineSystem.h"

namespace holdout {

// Where the social network's SDK would be: the start-up scene initialises it once per run and reports an
// app activation whenever the start-up scene runs again. A desktop has no such SDK, so this keeps the
// state the game asks about and logs what the SDK would have been told. One per engine, found with
// `GetSystem<SocialSdkStandIn>()`.
class SocialSdkStandIn final : public IEngineSystem {
public:
    void Step(FramePhase /*phase*/, float /*deltaTime*/) override {}

    bool IsInitialized() const { return _initialized; }
    // Without callbacks: the game never waits for the answer.
    void Init();
    void ActivateApp();

    int InitCount() const { return _initCount; }
    int ActivationCount() const { return _activationCount; }

private:
    bool _initialized = false;
    int _initCount = 0;
    int _activationCount = 0;
};

} // namespace holdout
