#pragma once

#include "engine/core/IEngineSystem.h"

namespace holdout {

// What the game asks of the display. A window would pace its frames to the target rate; headless runs
// step at their own fixed rate and only keep the value. One per engine, found with
// `GetSystem<DisplaySettings>()`.
class DisplaySettings final : public IEngineSystem {
public:
    // The platform's own pace, until the game asks for one.
    static constexpr int PlatformDefaultFrameRate = -1;

    void Step(FramePhase /*phase*/, float /*deltaTime*/) override {}

    int TargetFrameRate() const { return _targetFrameRate; }
    void SetTargetFrameRate(int framesPerSecond);

private:
    int _targetFrameRate = PlatformDefaultFrameRate;
};

} // namespace holdout
