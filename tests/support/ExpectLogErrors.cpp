/*
 * Compares the captured error lines with the expected parts in both directions when the object is
 * destroyed. The destructor body runs before the members go, so the capture is still readable
 * there, and failures are reported at the source location kept by the constructor.
 */
#include "tests/support/ExpectLogErrors.h"

#include <algorithm>

#include <gtest/gtest.h>

namespace holdout::testing {

ExpectLogErrors::ExpectLogErrors(std::initializer_list<std::string_view> parts, std::source_location where)
    : _parts(parts.begin(), parts.end()), _where(where) {}

std::vector<std::string> ExpectLogErrors::ErrorLines() const {
    std::vector<std::string> errors;
    // Lines() returns a vector of its own, so moving strings out of it leaves the capture intact.
    for (std::string& line : _capture.Lines()) {
        if (line.starts_with("error: ") || line.starts_with("critical: ")) {
            errors.push_back(std::move(line));
        }
    }
    return errors;
}

ExpectLogErrors::~ExpectLogErrors() {
    const std::vector<std::string> errors = ErrorLines();
    const auto holds = [](const std::string& line, std::string_view part) {
        return line.find(part) != std::string::npos;
    };
    // With the part "boom" and a single line "error: other", both loops report: the part was never
    // logged and the line was not foreseen.
    for (const std::string& part : _parts) {
        if (std::none_of(errors.begin(), errors.end(), [&](const std::string& line) { return holds(line, part); })) {
            ADD_FAILURE_AT(_where.file_name(), static_cast<int>(_where.line()))
                << "expected an error line holding \"" << part << "\"; " << errors.size() << " error line"
                << (errors.size() == 1 ? "" : "s") << " logged";
        }
    }
    for (const std::string& line : errors) {
        if (std::none_of(_parts.begin(), _parts.end(), [&](const std::string& part) { return holds(line, part); })) {
            ADD_FAILURE_AT(_where.file_name(), static_cast<int>(_where.line()))
                << "an error line the test did not ask for: \"" << line << "\"";
        }
    }
}

} // namespace holdout::testing
