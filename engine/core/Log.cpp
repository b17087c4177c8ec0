/*
 * Writes errors and critical lines to spdlog while keeping a process-wide tally, and turns caught
 * exceptions into error lines with a stack trace. Error, Critical and Exception all pass through
 * CountError, which also keeps the first error's opening line. The tally's mutex guards the error
 * count and that text together, while warnings use an atomic.
 */
#include "engine/core/Log.h"

#include <cxxabi.h>
#include <execinfo.h>

#include <array>
#include <atomic>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <utility>

namespace holdout {
namespace {

// For example "app(_Z3foov+0x12) [0x1]" becomes "app(foo()+0x12) [0x1]". A line with no name, such
// as "app(+0x12)", or one that won't demangle comes back unchanged.
std::string Demangle(const char* symbolLine) {
    // backtrace_symbols gives "binary(mangled+0x12) [0xaddr]"; demangle the part between '(' and '+'.
    std::string line(symbolLine);
    auto open = line.find('(');
    // Searching from the parenthesis skips a '+' in the binary's path.
    auto plus = line.find('+', open == std::string::npos ? 0 : open);
    if (open == std::string::npos || plus == std::string::npos || plus <= open + 1) {
        return line;
    }
    std::string mangled = line.substr(open + 1, plus - open - 1);
    int status = 0;
    // __cxa_demangle allocates its result with malloc, hence std::free.
    std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status), &std::free);
    if (status != 0 || !demangled) {
        return line;
    }
    return line.substr(0, open + 1) + demangled.get() + line.substr(plus);
}

// One tally per process, as spdlog's logger is one per process. Warnings are only counted, so they take
// no lock; an error's text needs one, and errors are rare.
struct Tally {
    std::atomic<int> warnings{0};
    std::mutex mutex;
    int errors = 0;
    std::string firstError;
};

Tally& TheTally() {
    static Tally tally;
    return tally;
}

} // namespace

void Log::CountWarning() {
    TheTally().warnings.fetch_add(1, std::memory_order_relaxed);
}

void Log::CountError(std::string_view text) {
    Tally& tally = TheTally();
    const std::lock_guard lock(tally.mutex);
    // The post-increment makes this true for the first error only, or the first after a reset.
    if (tally.errors++ == 0) {
        // A summary line, not the stack trace that may follow it.
        tally.firstError = std::string(text.substr(0, text.find('\n')));
    }
}

LogCounts Log::Counts() {
    Tally& tally = TheTally();
    const std::lock_guard lock(tally.mutex);
    return {tally.errors, tally.warnings.load(std::memory_order_relaxed), tally.firstError};
}

LogCounts Log::ResetCounts() {
    Tally& tally = TheTally();
    const std::lock_guard lock(tally.mutex);
    // Each warning lands either in the returned counts or in the new tally, never in both, because
    // the exchange is atomic.
    LogCounts counted{std::exchange(tally.errors, 0), tally.warnings.exchange(0, std::memory_order_relaxed),
                      std::exchange(tally.firstError, {})};
    return counted;
}

void Log::Error(std::string_view text) {
    CountError(text);
    // Passed as an argument, so braces in the text are not read as format fields.
    spdlog::error("{}", text);
}

void Log::Critical(std::string_view text) {
    CountError(text);
    spdlog::critical("{}", text);
}

std::string Log::StackTrace(int skipFrames) {
    std::array<void*, 64> frames{};
    int count = backtrace(frames.data(), static_cast<int>(frames.size()));
    // The strings live in the same block as the pointer array, so one free releases everything. If
    // the call returns null, each frame prints as "?".
    std::unique_ptr<char*, decltype(&std::free)> symbols(backtrace_symbols(frames.data(), count), &std::free);
    std::string out;
    for (int i = skipFrames; i < count; ++i) {
        out += "  at ";
        out += symbols ? Demangle(symbols.get()[i]) : std::string("?");
        out += '\n';
    }
    return out;
}

void Log::Exception(std::string_view where, const std::exception_ptr& error) {
    std::string message = "unknown failure";
    try {
        if (error) {
            std::rethrow_exception(error);
        }
    } catch (const std::exception& e) {
        message = e.what();
    } catch (...) {
        message = "non-standard exception";
    }
    // Skips the frames of StackTrace and Exception. The trace shows where the failure was logged,
    // not where it was thrown.
    Error(fmt::format("{}: {}\n{}", where, message, StackTrace(2)));
}

} // namespace holdout
