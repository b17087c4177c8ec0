#pragma once

#include <vector>

#include "framework/time/IUpdater.h"

namespace holdout {

// A per-frame fan-out for plain objects that are not behaviours. It does not own its updaters: an
// updater unregisters itself before it goes away.
class TimeService {
public:
    // Appends; an updater registered twice is called twice.
    void Register(IUpdater& updater);
    // Removes the first occurrence; unknown updaters are ignored.
    void UnRegister(IUpdater& updater);

    // Calls every updater in registration order. The length is read again before each call, so an
    // updater registered during the walk is called in this same walk.
    void UpdateFromMono(float deltaTime);

    const std::vector<IUpdater*>& Updaters() const { return _list; }

private:
    std::vector<IUpdater*> _list;
};

} // namespace holdout
