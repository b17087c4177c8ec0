#pragma once

#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/spdlog.h>

#include "tests/support/UnexpectedLogLines.h"

namespace holdout::testing {

// Routes the game log into memory for the life of the object, at every level, and puts the previous
// logger back afterwards. Lines read back as "level: text", e.g. "warning: open url: refused ...".
// Error lines logged while it lives are the test's own to check (see UnexpectedLogLines).
class LogCapture {
public:
    // Enough for any one test; Take() refuses to guess once the ring has filled.
    static constexpr std::size_t Capacity = 1024;

    LogCapture() : _previous(spdlog::default_logger()) {
        _sink->set_pattern("%l: %v");
        auto logger = std::make_shared<spdlog::logger>("test-capture", _sink);
        logger->set_level(spdlog::level::trace);
        spdlog::set_default_logger(std::move(logger));
        UnexpectedLogLines::BeginAsked();
    }
    ~LogCapture() {
        UnexpectedLogLines::EndAsked();
        spdlog::set_default_logger(_previous);
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    LogCapture(LogCapture&&) = delete;
    LogCapture& operator=(LogCapture&&) = delete;

    // Everything logged, each line still ending in its line break.
    std::string Text() const {
        std::string text;
        for (const std::string& line : _sink->last_formatted()) {
            text += line;
        }
        return text;
    }
    // Each line without its line break.
    std::vector<std::string> Lines() const {
        std::vector<std::string> lines = _sink->last_formatted();
        for (std::string& line : lines) {
            TrimLineBreak(line);
        }
        return lines;
    }
    bool Contains(std::string_view part) const { return Text().find(part) != std::string::npos; }

    // Lines at `level` whose text is exactly `message`.
    int Count(spdlog::level::level_enum level, std::string_view message) const {
        const auto name = spdlog::level::to_string_view(level);
        std::string wanted(name.data(), name.size());
        wanted += ": ";
        wanted += message;
        int count = 0;
        for (const std::string& line : Lines()) {
            if (line == wanted) {
                ++count;
            }
        }
        return count;
    }
    int CountErrors(std::string_view message) const { return Count(spdlog::level::err, message); }

    // The lines logged since the last call (or since the capture began), without line breaks.
    std::vector<std::string> Take() {
        std::vector<std::string> lines = Lines();
        if (lines.size() >= Capacity) {
            // The oldest lines may have been dropped, so which ones are new can no longer be told.
            throw std::length_error("LogCapture::Take: more lines than the capture holds");
        }
        std::vector<std::string> fresh(lines.begin() + static_cast<std::ptrdiff_t>(_taken), lines.end());
        _taken = lines.size();
        return fresh;
    }

private:
    static void TrimLineBreak(std::string& line) {
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) {
            line.pop_back();
        }
    }

    std::shared_ptr<spdlog::sinks::ringbuffer_sink_mt> _sink =
        std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(Capacity);
    std::shared_ptr<spdlog::logger> _previous;
    std::size_t _taken = 0;
};

} // namespace holdout::testing
