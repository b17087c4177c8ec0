#pragma once

#include "engine/core/IEngineSystem.h"
#include "framework/time/LocalDateTime.h"

namespace holdout {

class Engine;

// Where the current local date and time come from. Kept behind an interface so tests can stand a
// clock still or jump it a day ahead instead of waiting.
//
// It is an engine system with nothing to step, so an engine can carry the one its behaviours read.
class ILocalClock : public IEngineSystem {
public:
    virtual LocalDateTime Now() const = 0;

    void Step(FramePhase /*phase*/, float /*deltaTime*/) override {}

    // The clock the engine was given, or else the system's local clock, added on first use. Must not
    // be called from an engine system's scene-change notification, which walks the system list.
    static const ILocalClock& Of(Engine& engine);
};

} // namespace holdout
