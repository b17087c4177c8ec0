#pragma once

#include <optional>
#include <vector>

namespace holdout {

// Measures how steadily a window keeps its frame rate: the real length of every frame, summed up over
// windows of a few seconds (logged while playing) and over the whole run (logged at the end).
class FrameRateMeter {
public:
    struct Report {
        long long frames = 0;
        double seconds = 0.0;
        double fps = 0.0;
        // The slowest frame, and the length only one frame in a hundred exceeded.
        double worstMs = 0.0;
        double slowPercentileMs = 0.0;
        // Frames longer than one and a half times the target length: visible hitches.
        long long longFrames = 0;
    };

    FrameRateMeter(double targetFrameSeconds, double windowSeconds)
        : _targetFrameSeconds(targetFrameSeconds), _windowSeconds(windowSeconds) {}

    // One presented frame of `seconds` real time.
    void AddFrame(double seconds);
    // The window just filled, once per window; empty otherwise.
    std::optional<Report> TakeWindow();
    Report Total() const { return Summarise(_all); }

private:
    Report Summarise(const std::vector<double>& frames) const;

    double _targetFrameSeconds;
    double _windowSeconds;
    double _windowFilled = 0.0;
    std::vector<double> _window;
    std::vector<double> _all;
    std::optional<Report> _ready;
};

} // namespace holdout
