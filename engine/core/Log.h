#pragma once

#include <exception>
#include <string>
#include <string_view>

#include <fmt/format.h>
#include <spdlog/spdlog.h>

namespace holdout {

// What a run has logged at the levels that matter, since it began or since Log::ResetCounts.
struct LogCounts {
    int errors = 0; // critical lines included
    int warnings = 0;
    std::string firstError; // the first line of the first error's text; empty while there was none
};

// The game's one log. Everything goes through spdlog so a run can be read in order from one place;
// tests can swap the sink to read lines back (see LogCapture).
//
// Errors and warnings are counted here, where every line passes, rather than in a sink: whoever swaps
// spdlog's logger (a test's capture, a quiet tool) cannot lose the count, and a failing behaviour that
// the frame survives still shows in the run summary and fails the test that did not ask for it.
class Log {
public:
    template <typename... Args> static void Info(spdlog::format_string_t<Args...> fmt, Args&&... args) {
        spdlog::info(fmt, std::forward<Args>(args)...);
    }
    template <typename... Args> static void Warning(spdlog::format_string_t<Args...> fmt, Args&&... args) {
        CountWarning();
        spdlog::warn(fmt, std::forward<Args>(args)...);
    }
    template <typename... Args> static void Error(spdlog::format_string_t<Args...> fmt, Args&&... args) {
        Error(std::string_view(fmt::format(fmt, std::forward<Args>(args)...)));
    }
    template <typename... Args> static void Critical(spdlog::format_string_t<Args...> fmt, Args&&... args) {
        Critical(std::string_view(fmt::format(fmt, std::forward<Args>(args)...)));
    }
    static void Info(std::string_view text) { spdlog::info("{}", text); }
    static void Warning(std::string_view text) {
        CountWarning();
        spdlog::warn("{}", text);
    }
    static void Error(std::string_view text);
    static void Critical(std::string_view text);

    // Logs a caught failure as an error whose text is the failure's message followed by the stack trace.
    // `where` says what was running (a handler, a delayed callback, a routine).
    static void Exception(std::string_view where, const std::exception_ptr& error);

    // The current call stack, one frame per line, demangled where possible.
    static std::string StackTrace(int skipFrames = 1);

    // Safe from any thread, as logging is.
    static LogCounts Counts();
    // Starts the count again from nothing (tests do, one test at a time) and returns what it had, so no
    // line of another thread falls between the reading and the reset.
    static LogCounts ResetCounts();

private:
    static void CountWarning();
    static void CountError(std::string_view text);
};

} // namespace holdout
