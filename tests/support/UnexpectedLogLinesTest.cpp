/*
 * Tests the log checks by provoking the failures they should raise and reading the messages
 * instead of letting them fail the program. FailuresOf() intercepts what a body raises;
 * FailuresOfATestThat() wraps it in the start and end calls of a listener of its own. That
 * listener shares one static tally with the one installed for the program, so the tally is cleared
 * again before the real test goes on. Both tests run a table of cases through these helpers and
 * match parts of the messages.
 */
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <spdlog/sinks/null_sink.h>
#include <spdlog/spdlog.h>

#include "engine/core/Log.h"
#include "tests/support/ExpectLogErrors.h"
#include "tests/support/LogCapture.h"
#include "tests/support/UnexpectedLogLines.h"

namespace holdout::testing {
namespace {

// The failures `body` raises, caught before they reach the running test.
std::vector<std::string> FailuresOf(const std::function<void()>& body) {
    ::testing::TestPartResultArray results;
    {
        // Interception lasts until the reporter is destroyed at the end of this block, and covers
        // only failures raised on this thread.
        const ::testing::ScopedFakeTestPartResultReporter reporter(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
        body();
    }
    std::vector<std::string> failures;
    for (int i = 0; i < results.size(); ++i) {
        failures.emplace_back(results.GetTestPartResult(i).message());
    }
    return failures;
}

// Plays one test through a second listener as the test program would, with the lines it logs out of
// sight; afterwards the running test starts clean again.
std::vector<std::string> FailuresOfATestThat(const std::function<void()>& body) {
    // There is a current test only while one runs, so this helper has to be called from a test
    // body; the listener itself ignores the argument.
    const ::testing::TestInfo& test = *::testing::UnitTest::GetInstance()->current_test_info();
    UnexpectedLogLines listener;
    const auto previous = spdlog::default_logger();
    // The null sink swallows the text, yet Log still counts the errors, and those counts are what
    // the listener reads.
    spdlog::set_default_logger(
        std::make_shared<spdlog::logger>("quiet", std::make_shared<spdlog::sinks::null_sink_mt>()));
    std::vector<std::string> failures = FailuresOf([&] {
        listener.OnTestStart(test);
        body();
        // OnTestEnd reports through ADD_FAILURE, so it has to run inside the interception.
        listener.OnTestEnd(test);
    });
    spdlog::set_default_logger(previous);
    // Clears the counts and the tally, or the errors provoked above would be charged to the
    // running test when it ends.
    listener.OnTestStart(test);
    return failures;
}

TEST(UnexpectedLogLinesTest, OnlyErrorsLoggedOutsideEveryCaptureFailTheTest) {
    struct Case {
        const char* name;
        std::function<void()> body;
        const char* failure; // empty: the test passes
    };
    const Case cases[] = {
        {"NothingLogged", [] {}, ""},
        {"AWarningOnly", [] { Log::Warning("Ignore second time call"); }, ""},
        {"AnErrorOutsideACapture", [] { Log::Error("NULL CONFIG"); },
         "1 error line was logged that the test did not ask for; the first: \"NULL CONFIG\""},
        {"AnErrorInsideACapture",
         [] {
             LogCapture capture;
             Log::Error("asked for");
         },
         ""},
        {"AnErrorInsideNestedCapturesAfterTheInnerOneEnded",
         [] {
             // The capture depth goes 1, 2, 1: the inner end does not reach zero, so the error is
             // still discarded when the outer capture ends.
             LogCapture outer;
             { LogCapture inner; }
             Log::Error("still asked for");
         },
         ""},
        // The first unasked line is named even when an asked one came before it.
        {"ErrorsAroundACapture",
         [] {
             {
                 LogCapture capture;
                 Log::Error("asked for");
             }
             // Ending the capture reset the counts, so just these two remain to be collected at
             // the end of the test.
             Log::Error("stray one");
             Log::Critical("stray two");
         },
         "2 error lines were logged that the test did not ask for; the first: \"stray one\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::string> failures = FailuresOfATestThat(c.body);
        if (std::string(c.failure).empty()) {
            // front() is evaluated only when the expectation fails, and then there is an element
            // to show.
            EXPECT_TRUE(failures.empty()) << failures.front();
        } else {
            ASSERT_EQ(failures.size(), 1u);
            EXPECT_NE(failures[0].find(c.failure), std::string::npos) << failures[0];
        }
    }
}

TEST(ExpectLogErrorsTest, EachPartMustBeLoggedAndEachErrorLineMustBeForeseen) {
    struct Case {
        const char* name;
        std::function<void()> body;
        // The destructor reports missing parts before unforeseen lines.
        std::vector<std::string> failures; // a part of each failure's message, in order
    };
    const Case cases[] = {
        {"TheExpectedError",
         [] {
             // One part answers for both repeated lines, and the warning is filtered out before
             // matching.
             ExpectLogErrors expect{"no bomb template"};
             Log::Error("BomberWeapon 'Launcher' has no bomb template");
             Log::Error("BomberWeapon 'Launcher' has no bomb template");
             Log::Warning("a warning is nobody's business");
         },
         {}},
        {"TwoPartsInAnyOrder",
         [] {
             // Parts are matched by content, not by position, and a critical line counts like an
             // error.
             ExpectLogErrors expect{"first", "second"};
             Log::Critical("the second");
             Log::Error("the first");
         },
         {}},
        {"AnExpectedErrorThatNeverCame",
         [] { ExpectLogErrors expect{"boom"}; },
         {"expected an error line holding \"boom\"; 0 error lines logged"}},
        {"AnErrorBesidesTheExpectedOne",
         [] {
             // The first line meets the part, so the second gives the only failure.
             ExpectLogErrors expect{"boom"};
             Log::Error("Update of Thrower on 'Bad': boom");
             Log::Error("Helicopter 'Heli' has no path points left");
         },
         {"an error line the test did not ask for: \"error: Helicopter 'Heli' has no path points left\""}},
        {"AWarningIsNoError",
         [] {
             // The capture does hold this line, but ErrorLines() drops warnings, so the part
             // counts as missing.
             ExpectLogErrors expect{"Ignore second time call"};
             Log::Warning("Ignore second time call");
         },
         {"expected an error line holding \"Ignore second time call\""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::string> failures = FailuresOf(c.body);
        // Equal sizes make the shared index below valid for both lists.
        ASSERT_EQ(failures.size(), c.failures.size());
        for (std::size_t i = 0; i < failures.size(); ++i) {
            EXPECT_NE(failures[i].find(c.failures[i]), std::string::npos) << failures[i];
        }
    }
}

} // namespace
} // namespace holdout::testing
