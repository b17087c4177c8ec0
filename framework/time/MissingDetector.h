#pragma once

#include <cstdint>
#include <vector>

#include "framework/time/IMissingHandler.h"
#include "framework/time/IUpdater.h"
#include "framework/time/SystemLocalClock.h"

namespace holdout {

class ILocalClock;
class SavableAPI;
class TimeService;

// Notices every gap of more than a second between two frames, including the time the game was closed:
// each frame it compares the local time with the moment it stored in the save store the frame before,
// and tells its handlers how many seconds were missed.
//
// The store, the time service and a given clock must outlive the detector; it unregisters itself from
// the time service when it is destroyed.
class MissingDetector final : public IUpdater {
public:
    // A gap must be longer than this, in seconds, to be reported.
    static constexpr double ReportAbove = 1.0;

    // Reads the device's local clock.
    MissingDetector(SavableAPI& savableApi, TimeService& timeService, std::uint16_t saveId);
    MissingDetector(SavableAPI& savableApi, TimeService& timeService, std::uint16_t saveId, const ILocalClock& clock);
    ~MissingDetector() override;
    MissingDetector(const MissingDetector&) = delete;
    MissingDetector& operator=(const MissingDetector&) = delete;
    MissingDetector(MissingDetector&&) = delete;
    MissingDetector& operator=(MissingDetector&&) = delete;

    void Register(IMissingHandler& handler);
    // Removes the first occurrence.
    void UnRegister(IMissingHandler& handler);

    // Stores the current moment under the detector's key, first telling the handlers (in registration
    // order) of the gap since the moment stored before, if it is over a second. A first update ever
    // finds no moment and reports nothing. A clock set back gives a negative gap, which is not reported.
    void OnUpdate(float deltaTime) override;

private:
    SavableAPI& _savableApi;
    TimeService& _timeService;
    std::uint16_t _id;
    std::vector<IMissingHandler*> _list;
    SystemLocalClock _systemClock;
    const ILocalClock& _clock;
};

} // namespace holdout
