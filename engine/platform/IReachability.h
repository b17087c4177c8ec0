#pragma once

#include "engine/core/IEngineSystem.h"

namespace holdout {

class Engine;

// Whether the device can reach the internet. An engine system with no frame phase, so each engine has
// its own, found with `GetSystem<IReachability>()`; the composition root picks the platform's.
class IReachability : public IEngineSystem {
public:
    void Step(FramePhase /*phase*/, float /*deltaTime*/) override {}

    virtual bool IsInternetReachable() const = 0;

    // Through the engine's service; an engine without one counts as connected (a desktop normally is).
    static bool IsReachable(const Engine& engine);
};

} // namespace holdout
