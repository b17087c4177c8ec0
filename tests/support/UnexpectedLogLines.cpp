#include "tests/support/UnexpectedLogLines.h"

#include <mutex>

#include "engine/core/Log.h"

namespace holdout::testing {
namespace {

// What the running test logged outside any capture. Tests run one at a time; the lock is for the
// threads a test starts (the save writer) and ends.
struct Tally {
    std::mutex mutex;
    int captures = 0;
    int unexpected = 0;
    std::string first;
};

Tally& TheTally() {
    static Tally tally;
    return tally;
}

} // namespace

void UnexpectedLogLines::Install() {
    ::testing::TestEventListeners& listeners = ::testing::UnitTest::GetInstance()->listeners();
    // Appended after the result printer, so its OnTestEnd (called in reverse order) runs first and the
    // printer already reports the test as failed.
    listeners.Append(new UnexpectedLogLines); // NOLINT(cppcoreguidelines-owning-memory): gtest owns listeners
}

void UnexpectedLogLines::Collect() {
    Tally& tally = TheTally();
    const LogCounts counts = Log::ResetCounts();
    if (counts.errors > 0 && tally.unexpected == 0) {
        tally.first = counts.firstError;
    }
    tally.unexpected += counts.errors;
}

void UnexpectedLogLines::BeginAsked() {
    Tally& tally = TheTally();
    const std::lock_guard lock(tally.mutex);
    if (tally.captures++ == 0) {
        Collect();
    }
}

void UnexpectedLogLines::EndAsked() {
    Tally& tally = TheTally();
    const std::lock_guard lock(tally.mutex);
    if (--tally.captures == 0) {
        // Whatever the capture saw was the test's to check.
        Log::ResetCounts();
    }
}

void UnexpectedLogLines::OnTestStart(const ::testing::TestInfo& /*test*/) {
    Tally& tally = TheTally();
    const std::lock_guard lock(tally.mutex);
    Log::ResetCounts();
    tally.unexpected = 0;
    tally.first.clear();
}

void UnexpectedLogLines::OnTestEnd(const ::testing::TestInfo& /*test*/) {
    Tally& tally = TheTally();
    int unexpected = 0;
    std::string first;
    {
        const std::lock_guard lock(tally.mutex);
        if (tally.captures == 0) {
            Collect();
        }
        unexpected = tally.unexpected;
        first = tally.first;
    }
    if (unexpected > 0) {
        ADD_FAILURE() << unexpected << " error line" << (unexpected == 1 ? " was" : "s were")
                      << " logged that the test did not ask for; the first: \"" << first
                      << "\". A test that provokes an error says so with ExpectLogErrors and checks its text.";
    }
}

} // namespace holdout::testing
