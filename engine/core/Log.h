#pragma once

#include <exception>
#include <string>
#include <string_view>

#include <spdlog/spdlog.h>

namespace holdout {

// The game's one log. Everything goes through spdlog so a run can be read in order from one place;
// tests can swap the sink to read lines back (see LogCapture).
class Log {
public:
    template <typename... Args> static void Info(spdlog::format_string_t<Args...> fmt, Args&&... args) {
        spdlog::info(fmt, std::forward<Args>(args)...);
    }
    template <typename... Args> static void Warning(spdlog::format_string_t<Args...> fmt, Args&&... args) {
        spdlog::warn(fmt, std::forward<Args>(args)...);
    }
    template <typename... Args> static void Error(spdlog::format_string_t<Args...> fmt, Args&&... args) {
        spdlog::error(fmt, std::forward<Args>(args)...);
    }
    static void Info(std::string_view text) { spdlog::info("{}", text); }
    static void Warning(std::string_view text) { spdlog::warn("{}", text); }
    static void Error(std::string_view text) { spdlog::error("{}", text); }

    // Logs a caught failure as an error whose text is the failure's message followed by the stack trace.
    // `where` says what was running (a handler, a delayed callback, a routine).
    static void Exception(std::string_view where, const std::exception_ptr& error);

    // The current call stack, one frame per line, demangled where possible.
    static std::string StackTrace(int skipFrames = 1);
};

} // namespace holdout
