#pragma once

#include "engine/core/Behaviour.h"
#include "framework/time/TimeService.h"

namespace holdout {

// Drives a TimeService from the frame: every Update it passes on the frame's game time.
class TimeServiceMono : public Behaviour {
public:
    void Register(IUpdater& updater) { _timeService.Register(updater); }
    void UnRegister(IUpdater& updater) { _timeService.UnRegister(updater); }

    // For objects that register themselves, such as a MissingDetector.
    TimeService& GetTimeService() { return _timeService; }

    void Update() override;

private:
    TimeService _timeService;
};

} // namespace holdout
