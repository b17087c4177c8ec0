/*
 * Measures the gap between frames from a moment kept in the save store rather than from the
 * frame's delta time, so the time spent closed is seen on the first update after a restart.
 * Construction enters the detector in the time service, whose updates then drive the comparison,
 * the reports and the new stored moment.
 */
#include "framework/time/MissingDetector.h"

#include <algorithm>
#include <chrono>

#include "framework/save/SavableAPI.h"
#include "framework/time/TimeService.h"

namespace holdout {
MissingDetector::MissingDetector(SavableAPI& savableApi, TimeService& timeService, std::uint16_t saveId)
    : MissingDetector(savableApi, timeService, saveId, _systemClock) {}

MissingDetector::MissingDetector(SavableAPI& savableApi, TimeService& timeService, std::uint16_t saveId,
                                 const ILocalClock& clock)
    : _savableApi(savableApi), _timeService(timeService), _id(saveId), _clock(clock) {
    _timeService.Register(*this);
}

MissingDetector::~MissingDetector() {
    _timeService.UnRegister(*this);
}

void MissingDetector::Register(IMissingHandler& handler) {
    _list.push_back(&handler);
}

void MissingDetector::UnRegister(IMissingHandler& handler) {
    const auto found = std::find(_list.begin(), _list.end(), &handler);
    if (found != _list.end()) {
        _list.erase(found);
    }
}

void MissingDetector::OnUpdate(float /*deltaTime*/) {
    const std::int64_t now = _clock.Now().TicksSinceYearOne();
    // With nothing stored, `now` serves as the fallback, so the gap is zero.
    const std::int64_t last = _savableApi.GetLong(_id, now);
    const double missing = std::chrono::duration<double>(LocalDateTime::SaturatingDifference(now, last)).count();
    if (missing > ReportAbove) {
        // By index, not iterator: a handler may register another (or leave) while being told.
        for (std::size_t i = 0; i < _list.size(); ++i) { // NOLINT(modernize-loop-convert)
            _list[i]->OnMissing(missing);
        }
    }
    // Written even when nothing was reported: after the clock goes back an hour, the next gap
    // counts from the new, earlier moment.
    _savableApi.SaveLong(_id, now);
}

} // namespace holdout
