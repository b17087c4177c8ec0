#pragma once

#include <string_view>

namespace holdout {

// Where a debug build stops when one of the engine's own invariants breaks: a broken invariant means
// the engine's book-keeping is already wrong, so going on would only move the damage somewhere harder
// to find. Failures of game code are not for this; they are caught and logged and the frame goes on.
class Assert {
public:
    // Logs file:line, the condition and the message at critical level, prints them to stderr (the log
    // may be a test's capture) and aborts.
    [[noreturn]] static void Fail(const char* condition, std::string_view message, const char* file, int line);
};

} // namespace holdout

// Checks `cond` in debug builds; a release build compiles it away unevaluated.
#ifndef NDEBUG
#define HOLDOUT_ASSERT(cond, message)                                                                                  \
    do {                                                                                                               \
        if (!(cond)) {                                                                                                 \
            ::holdout::Assert::Fail(#cond, (message), __FILE__, __LINE__);                                             \
        }                                                                                                              \
    } while (false)
#else
#define HOLDOUT_ASSERT(cond, message)                                                                                  \
    do {                                                                                                               \
        (void)sizeof(!(cond));                                                                                         \
    } while (false)
#endif
