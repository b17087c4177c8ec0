#pragma once

#include "engine/core/IEngineSystem.h"
#include "engine/core/Object.h"

namespace holdout {

class CoroutineHelper;
class Engine;
class WaitSystem;

// Which WaitSystem and CoroutineHelper an engine's code reaches when nothing injected one. Kept per
// engine instead of in statics, so two engines (two tests, a tool next to the game) never share them,
// and held as checked references, so a scene change empties them instead of leaving them dangling.
class RoutineServiceSlots final : public IEngineSystem {
public:
    void Step(FramePhase /*phase*/, float /*deltaTime*/) override {}

    static RoutineServiceSlots& Of(Engine& engine);

    Ref<WaitSystem> waitSystem;
    Ref<CoroutineHelper> coroutineHelper;
};

} // namespace holdout
