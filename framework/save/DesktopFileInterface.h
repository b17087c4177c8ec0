#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "framework/save/IFileInterface.h"

namespace holdout {

// Files on a desktop file system (POSIX). A write never leaves a torn file behind: the bytes go to
// "<file>.tmp" in the same folder, are flushed to disk, and the temporary is renamed over the file
// (then the folder is flushed too), so a crash or power cut leaves either the old or the new content.
// Failures throw std::system_error naming the file.
class DesktopFileInterface final : public IFileInterface {
public:
    void WriteBytes(const std::string& filePath, std::span<const std::uint8_t> bytes) override;
    std::vector<std::uint8_t> ReadBytes(const std::string& filePath) override;

    static std::string TemporaryPathFor(const std::string& filePath) { return filePath + ".tmp"; }
};

} // namespace holdout
