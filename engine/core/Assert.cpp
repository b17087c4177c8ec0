/*
 * Reports a broken invariant to the log and to stderr, then ends the process.
 */
#include "engine/core/Assert.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include "engine/core/Log.h"

namespace holdout {

void Assert::Fail(const char* condition, std::string_view message, const char* file, int line) {
    const std::string text = fmt::format("{}:{}: assertion failed: {}: {}", file, line, condition, message);
    Log::Critical(text);
    // abort runs no destructors or exit handlers, so log lines still buffered have to be written
    // out first.
    if (auto logger = spdlog::default_logger()) {
        logger->flush();
    }
    std::fprintf(stderr, "%s\n%s", text.c_str(), Log::StackTrace(2).c_str());
    std::fflush(stderr);
    std::abort();
}

} // namespace holdout
