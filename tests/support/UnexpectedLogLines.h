#pragma once

#include <string>

#include <gtest/gtest.h>

namespace holdout::testing {

// Fails the test during which error lines were logged that it did not ask for. A behaviour that throws
// is caught and logged and the frame goes on, so without this a fault that throws every frame would
// pass every scenario test.
//
// A test asks for lines by logging them into a LogCapture (or an ExpectLogErrors, which is one): lines
// logged while a capture lives are the test's own business, and it checks them itself. Warnings are
// left alone.
class UnexpectedLogLines : public ::testing::EmptyTestEventListener {
public:
    // Adds the listener to the running test program (TestMain does, before the tests run).
    static void Install();

    // A capture begins and ends; captures may nest.
    static void BeginAsked();
    static void EndAsked();

    void OnTestStart(const ::testing::TestInfo& test) override;
    void OnTestEnd(const ::testing::TestInfo& test) override;

private:
    // Takes what was logged outside captures into this test's tally.
    static void Collect();
};

} // namespace holdout::testing
