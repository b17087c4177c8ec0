#pragma once

#include <initializer_list>
#include <source_location>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/LogCapture.h"

namespace holdout::testing {

// Says that the code under test logs errors on purpose, and which: `ExpectLogErrors expect{"NULL CONFIG"};`.
// While it lives the log is captured (so the lines are the test's own, see UnexpectedLogLines); when it
// ends, each text part must be in one of the error lines and each error line must hold one of the parts,
// so an error the test did not foresee still fails it.
class ExpectLogErrors {
public:
    ExpectLogErrors(std::initializer_list<std::string_view> parts,
                    std::source_location where = std::source_location::current());
    ~ExpectLogErrors();
    ExpectLogErrors(const ExpectLogErrors&) = delete;
    ExpectLogErrors& operator=(const ExpectLogErrors&) = delete;
    ExpectLogErrors(ExpectLogErrors&&) = delete;
    ExpectLogErrors& operator=(ExpectLogErrors&&) = delete;

    // Every line logged so far, for checks of other levels.
    const LogCapture& Capture() const { return _capture; }
    // The error and critical lines logged so far.
    std::vector<std::string> ErrorLines() const;

private:
    LogCapture _capture;
    std::vector<std::string> _parts;
    std::source_location _where;
};

} // namespace holdout::testing
