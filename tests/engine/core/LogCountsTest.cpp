/*
 * Checks the tally kept beside the log output: the number of errors, the number of warnings and
 * the text of the first error. The tally is reached through static calls and adds up until it is
 * reset, so each test resets it, logs, and then reads it back with Counts. The tests take the
 * levels one at a time, then a swapped default logger, then several threads at once.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <spdlog/sinks/null_sink.h>
#include <spdlog/spdlog.h>

#include "engine/core/Log.h"
#include "tests/support/LogCapture.h"

namespace holdout {
namespace {

// Each case starts from nothing inside a capture, so its lines are the test's own.
TEST(LogCountsTest, ErrorsAndWarningsAreCountedByLevelAndTheFirstErrorIsKept) {
    struct Case {
        const char* name;
        std::function<void()> log;
        int errors;
        int warnings;
        const char* firstError;
    };
    // The exception is really thrown and caught, because std::current_exception gives a null
    // pointer outside a handler.
    const auto caught = [](const char* what) {
        try {
            throw std::runtime_error(what);
        } catch (...) {
            Log::Exception("handler", std::current_exception());
        }
    };
    const Case cases[] = {
        {"InfoIsNotCounted", [] { Log::Info("loading {}", 2); }, 0, 0, ""},
        {"AWarning", [] { Log::Warning("Ignore second time call"); }, 0, 1, ""},
        {"AFormattedError", [] { Log::Error("no pickup dropped on '{}'", "System"); }, 1, 0,
         "no pickup dropped on 'System'"},
        {"CriticalIsAnError", [] { Log::Critical("broken"); }, 1, 0, "broken"},
        // The summary carries the message, not the stack trace below it.
        {"ACaughtFailureWithoutItsTrace", [&] { caught("the fence fell over"); }, 1, 0, "handler: the fence fell over"},
        {"TheFirstOfSeveralErrors",
         [] {
             Log::Warning("w");
             Log::Error("first");
             Log::Error("second");
         },
         2, 1, "first"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::LogCapture capture;
        // Clears what the row before has logged. The "broken" row, for example, expects one error
        // and its own text, not the formatted error of the row above it.
        Log::ResetCounts();
        c.log();
        const LogCounts counts = Log::Counts();
        EXPECT_EQ(counts.errors, c.errors);
        EXPECT_EQ(counts.warnings, c.warnings);
        EXPECT_EQ(counts.firstError, c.firstError);
    }
}

TEST(LogCountsTest, CountingGoesOnWhateverLoggerIsSetAndResetStartsAgain) {
    testing::LogCapture capture;
    Log::ResetCounts();
    const auto previous = spdlog::default_logger();
    // Whoever swaps the logger (a quiet tool, a test's own sink) cannot hide an error from the count.
    spdlog::set_default_logger(
        std::make_shared<spdlog::logger>("quiet", std::make_shared<spdlog::sinks::null_sink_mt>()));
    Log::Error("unseen but counted");
    // The default logger is global to spdlog, so it is handed back before anything else logs.
    spdlog::set_default_logger(previous);
    EXPECT_EQ(Log::Counts().errors, 1);
    EXPECT_EQ(Log::Counts().firstError, "unseen but counted");

    // Reading and clearing are one call: the old totals come back as the result, and the tally
    // starts from zero.
    const LogCounts before = Log::ResetCounts();
    EXPECT_EQ(before.errors, 1) << "a reset hands over what it clears";
    EXPECT_EQ(before.firstError, "unseen but counted");
    EXPECT_EQ(Log::Counts().errors, 0);
    EXPECT_EQ(Log::Counts().firstError, "");
    Log::Error("after the reset");
    EXPECT_EQ(Log::Counts().firstError, "after the reset");
}

TEST(LogCountsTest, LinesFromSeveralThreadsAreAllCountedAndOneOfThemIsFirst) {
    constexpr int Threads = 4;
    constexpr int LinesEach = 500;
    testing::LogCapture capture;
    Log::ResetCounts();
    std::vector<std::thread> threads;
    for (int t = 0; t < Threads; ++t) {
        // The thread number is captured by value, since the loop goes on changing it while the
        // threads run.
        threads.emplace_back([t] {
            for (int i = 0; i < LinesEach; ++i) {
                Log::Error("thread {} line {}", t, i);
                Log::Warning("thread {} line {}", t, i);
            }
        });
    }
    for (std::thread& thread : threads) {
        // All threads must be done before the tally is read; only then are the totals fixed at 4 *
        // 500 = 2000 for each level.
        thread.join();
    }
    const LogCounts counts = Log::Counts();
    EXPECT_EQ(counts.errors, Threads * LinesEach);
    EXPECT_EQ(counts.warnings, Threads * LinesEach);
    EXPECT_TRUE(counts.firstError.starts_with("thread ") && counts.firstError.ends_with(" line 0"))
        << counts.firstError;
}

} // namespace
} // namespace holdout
