#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace holdout {

// Whole-file access for the savable store, so tests and other platforms can supply their own.
// Failures are thrown.
class IFileInterface {
public:
    virtual ~IFileInterface() = default;

    // Replaces the file's content with `bytes`, creating the file when it is missing.
    virtual void WriteBytes(const std::string& filePath, std::span<const std::uint8_t> bytes) = 0;
    // The file's whole content; empty when the file does not exist.
    virtual std::vector<std::uint8_t> ReadBytes(const std::string& filePath) = 0;
};

} // namespace holdout
