/*
 * Swaps spdlog's default logger for one that writes to memory, so a test can search what was
 * logged, and puts the previous logger back on destruction. Nested captures must therefore end in
 * reverse order.
 */
#pragma once

#include <memory>
#include <string>

#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/spdlog.h>

namespace holdout::test {

// Routes the default log into a ring buffer for the lifetime of the object, at every level.
class TestLogCapture {
public:
    TestLogCapture() : _previous(spdlog::default_logger()) {
        // Lines read as level, colon, message, such as "info: text", so a search can include the
        // level.
        _sink->set_pattern("%l: %v");
        auto logger = std::make_shared<spdlog::logger>("capture", _sink);
        logger->set_level(spdlog::level::trace);
        spdlog::set_default_logger(logger);
    }
    ~TestLogCapture() { spdlog::set_default_logger(_previous); }
    TestLogCapture(const TestLogCapture&) = delete;
    TestLogCapture& operator=(const TestLogCapture&) = delete;

    std::string Text() const {
        std::string text;
        for (const std::string& line : _sink->last_formatted()) {
            text += line;
        }
        return text;
    }
    bool Contains(const std::string& part) const { return Text().find(part) != std::string::npos; }

private:
    // Holds the last 64 messages; older ones are overwritten and can no longer be found.
    std::shared_ptr<spdlog::sinks::ringbuffer_sink_mt> _sink = std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(64);
    std::shared_ptr<spdlog::logger> _previous;
};

} // namespace holdout::test
