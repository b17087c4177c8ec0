/*
 * Keeps each frame length twice, in a window that is emptied whenever it fills and in a list of
 * the whole run, and reduces either one to a report.
 */
#include "app/FrameRateMeter.h"

#include <algorithm>
#include <numeric>
#include <utility>

namespace holdout {

void FrameRateMeter::AddFrame(double seconds) {
    _window.push_back(seconds);
    _all.push_back(seconds);
    _windowFilled += seconds;
    // The window closes on the frame that reaches the limit, overshoot included. A report not yet
    // taken is replaced.
    if (_windowFilled >= _windowSeconds) {
        _ready = Summarise(_window);
        _window.clear();
        _windowFilled = 0.0;
    }
}

std::optional<FrameRateMeter::Report> FrameRateMeter::TakeWindow() {
    return std::exchange(_ready, std::nullopt);
}

FrameRateMeter::Report FrameRateMeter::Summarise(const std::vector<double>& frames) const {
    Report report;
    if (frames.empty()) {
        return report;
    }
    report.frames = static_cast<long long>(frames.size());
    report.seconds = std::accumulate(frames.begin(), frames.end(), 0.0);
    report.fps = report.seconds > 0.0 ? static_cast<double>(report.frames) / report.seconds : 0.0;
    std::vector<double> sorted = frames;
    std::sort(sorted.begin(), sorted.end());
    report.worstMs = sorted.back() * 1000.0;
    // Rounded down: 200 frames give 199 * 0.99 = 197.01, so index 197, with two entries above it.
    const auto slow = static_cast<std::size_t>(static_cast<double>(sorted.size() - 1) * 0.99);
    report.slowPercentileMs = sorted[slow] * 1000.0;
    report.longFrames =
        std::count_if(frames.begin(), frames.end(), [this](double s) { return s > _targetFrameSeconds * 1.5; });
    return report;
}

} // namespace holdout
