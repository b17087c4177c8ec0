#pragma once

#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace holdout {

// The short report printed at the end of a run (and written by --summary-json), so a headless run can be
// read at a glance or compared by a script.
struct RunSummary {
    std::vector<int> scenesVisited;
    long long frames = 0;
    double gameSeconds = 0.0;
    double wallSeconds = 0.0;
    std::string stageResult = "none";
    int exitCode = 0;
    // Filled by game systems (waves, kills, ...) as they exist.
    std::map<std::string, nlohmann::json> details;

    double FramesPerSecond() const { return wallSeconds > 0.0 ? static_cast<double>(frames) / wallSeconds : 0.0; }
    nlohmann::json ToJson() const;
    std::string ToText() const;
};

} // namespace holdout
