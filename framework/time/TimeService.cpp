#include "framework/time/TimeService.h"

#include <algorithm>

namespace holdout {

void TimeService::Register(IUpdater& updater) {
    _list.push_back(&updater);
}

void TimeService::UnRegister(IUpdater& updater) {
    const auto found = std::find(_list.begin(), _list.end(), &updater);
    if (found != _list.end()) {
        _list.erase(found);
    }
}

void TimeService::UpdateFromMono(float deltaTime) {
    // By index, not iterator: updaters may register others (or leave) while being called.
    for (std::size_t i = 0; i < _list.size(); ++i) { // NOLINT(modernize-loop-convert)
        _list[i]->OnUpdate(deltaTime);
    }
}

} // namespace holdout
