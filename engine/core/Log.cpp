/*
 * Turns a caught exception into one error entry with a readable call stack. Exception rethrows the
 * pointer to learn its message, then StackTrace walks the stack and passes each line through
 * Demangle. The trace shows where the failure was logged, since the throwing frames have already
 * unwound.
 */
#include "engine/core/Log.h"

#include <cxxabi.h>
#include <execinfo.h>

#include <array>
#include <cstdlib>
#include <memory>

namespace holdout {
namespace {

std::string Demangle(const char* symbolLine) {
    // backtrace_symbols gives "binary(mangled+0x12) [0xaddr]"; demangle the part between '(' and '+'.
    std::string line(symbolLine);
    auto open = line.find('(');
    auto plus = line.find('+', open == std::string::npos ? 0 : open);
    // A line with no symbol name, such as "app(+0x12)", has nothing to demangle and is returned
    // unchanged.
    if (open == std::string::npos || plus == std::string::npos || plus <= open + 1) {
        return line;
    }
    std::string mangled = line.substr(open + 1, plus - open - 1);
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status), &std::free);
    if (status != 0 || !demangled) {
        return line;
    }
    return line.substr(0, open + 1) + demangled.get() + line.substr(plus);
}

} // namespace

std::string Log::StackTrace(int skipFrames) {
    std::array<void*, 64> frames{};
    int count = backtrace(frames.data(), static_cast<int>(frames.size()));
    // The pointer array and its strings are one allocation, so a single free releases both.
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
    // Skipping 2 leaves out StackTrace and this function.
    spdlog::error("{}: {}\n{}", where, message, StackTrace(2));
}

} // namespace holdout
