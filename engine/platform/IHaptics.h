#pragma once

#include "engine/core/IEngineSystem.h"

namespace holdout {

// The device's vibration motor, as the game uses it: two fixed patterns. An engine system with no frame
// phase, so each engine has its own and finds it with `GetSystem<IHaptics>()`; the composition root
// picks the platform's (a phone's haptics SDK, the log on a desktop, a recorder in tests).
class IHaptics : public IEngineSystem {
public:
    void Step(FramePhase /*phase*/, float /*deltaTime*/) override {}

    virtual void LightImpact() = 0;
    virtual void Success() = 0;
};

} // namespace holdout
