#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/support/UnexpectedLogLines.h"

// Every test program of the game: Google Test as usual, plus the check that no test logs an error it
// did not ask for.
int main(int argc, char** argv) {
    ::testing::InitGoogleMock(&argc, argv);
    holdout::testing::UnexpectedLogLines::Install();
    return RUN_ALL_TESTS();
}
