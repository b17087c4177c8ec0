#pragma once

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

namespace holdout {

// An append-only file of one JSON object per line, so a run's events can be read back in order. The
// folder and file are made on the first write; every batch is flushed at once, so a crash loses none.
// Writing never throws: a file that cannot be written is logged once and the lines are dropped.
class JsonLinesFile {
public:
    JsonLinesFile() = default;
    explicit JsonLinesFile(std::filesystem::path path) : _path(std::move(path)) {}

    // No path: nothing is written.
    bool IsEnabled() const { return !_path.empty(); }
    const std::filesystem::path& Path() const { return _path; }

    void Append(const nlohmann::ordered_json& line);
    void Flush();

private:
    bool Open();

    std::filesystem::path _path;
    std::ofstream _out;
    bool _failed = false;
};

} // namespace holdout
