#pragma once

#include <stdexcept>
#include <string>

namespace holdout {

// Bytes that cannot be a savable file. The store turns it into an error result for its creator.
class SavableFormatError : public std::runtime_error {
public:
    explicit SavableFormatError(const std::string& message) : std::runtime_error(message) {}
};

} // namespace holdout
