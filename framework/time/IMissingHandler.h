#pragma once

namespace holdout {

// Told by a MissingDetector how long the game was away: suspended, closed, or stalled for over a second.
class IMissingHandler {
public:
    virtual ~IMissingHandler() = default;
    virtual void OnMissing(double secondMissing) = 0;

protected:
    IMissingHandler() = default;
    IMissingHandler(const IMissingHandler&) = default;
    IMissingHandler& operator=(const IMissingHandler&) = default;
};

} // namespace holdout
