/*
 * Swaps spdlog's default logger for one that formats into a ring buffer, and puts the old one back
 * on destruction. Because the default logger is global, captures that overlap must end in reverse
 * order.
 */
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/spdlog.h>

namespace holdout::testing {

// Routes the game log into memory for the life of the object, so a test can read lines back.
class FrameworkLogCapture {
public:
    // The old logger is saved before the body replaces it.
    FrameworkLogCapture() : _previous(spdlog::default_logger()) {
        // Gives lines such as "error: disk full", the form CountErrors compares against.
        _sink->set_pattern("%l: %v");
        spdlog::set_default_logger(std::make_shared<spdlog::logger>("framework-test", _sink));
    }
    ~FrameworkLogCapture() { spdlog::set_default_logger(_previous); }
    FrameworkLogCapture(const FrameworkLogCapture&) = delete;
    FrameworkLogCapture& operator=(const FrameworkLogCapture&) = delete;
    FrameworkLogCapture(FrameworkLogCapture&&) = delete;
    FrameworkLogCapture& operator=(FrameworkLogCapture&&) = delete;

    std::string Text() const {
        std::string text;
        for (const std::string& line : _sink->last_formatted()) {
            text += line;
        }
        return text;
    }
    // Lines whose message is exactly `message` at error level.
    int CountErrors(std::string_view message) const {
        int count = 0;
        for (const std::string& line : _sink->last_formatted()) {
            std::string_view view(line);
            // Formatted lines end in a line break, one or two characters by platform, which would
            // spoil the exact comparison.
            while (!view.empty() && (view.back() == '\n' || view.back() == '\r')) {
                view.remove_suffix(1);
            }
            if (view == std::string("error: ") + std::string(message)) {
                ++count;
            }
        }
        return count;
    }

private:
    // Holds the last 256 messages; older ones drop out of both the text and the error count.
    std::shared_ptr<spdlog::sinks::ringbuffer_sink_mt> _sink = std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(256);
    std::shared_ptr<spdlog::logger> _previous;
};

} // namespace holdout::testing
