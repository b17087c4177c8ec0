#pragma once

namespace holdout {

// --strict: a run that logged an error stops at the end of that frame, the way a quit would, so a
// script sees the failure as an exit code instead of reading it out of a log that played on.
class StrictStop {
public:
    // Apart from 1 (bad content or a scene that could not be built) and 2 (no window, unreadable saves).
    static constexpr int ExitCode = 3;

    explicit StrictStop(bool enabled) : _enabled(enabled) {}

    // True once an error has been logged in a strict run; the first time, says why on stderr.
    bool ShouldStop();

private:
    bool _enabled;
    bool _told = false;
};

} // namespace holdout
