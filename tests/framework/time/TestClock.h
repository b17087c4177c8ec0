#pragma once

#include "framework/time/ILocalClock.h"
#include "framework/time/LocalDateTime.h"

namespace holdout::test {

// A local clock that only moves when the test moves it.
class TestClock final : public ILocalClock {
public:
    explicit TestClock(LocalDateTime start = LocalDateTime::FromCivil(2024, 3, 10, 12, 0, 0)) : _now(start) {}

    LocalDateTime Now() const override { return _now; }
    void Set(LocalDateTime now) { _now = now; }
    void Advance(Ticks span) { _now = _now + span; }

private:
    LocalDateTime _now;
};

} // namespace holdout::test
