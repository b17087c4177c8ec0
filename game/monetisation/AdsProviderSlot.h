#pragma once

#include <memory>

#include "engine/core/IEngineSystem.h"
#include "game/monetisation/IAdsProvider.h"

namespace holdout {

class Engine;

// The engine's one ad provider. Kept here rather than in a static so it outlives the scenes (the SDK is
// initialised once per run) while two engines (two tests, a tool beside the game) never share one.
class AdsProviderSlot final : public IEngineSystem {
public:
    void Step(FramePhase /*phase*/, float /*deltaTime*/) override {}

    static AdsProviderSlot& Of(Engine& engine);

    IAdsProvider* Get() const { return _provider.get(); }
    // Replaces the provider; tests put theirs here before the first scene wakes an AdsSystem.
    IAdsProvider& Set(std::unique_ptr<IAdsProvider> provider);

private:
    std::unique_ptr<IAdsProvider> _provider;
};

} // namespace holdout
