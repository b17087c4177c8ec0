#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace holdout {

// The short report printed at the end of a run (and written by --summary-json), so a headless run can be
// read at a glance or compared by a script.
struct RunSummary {
    // What the last stage scene of the run counted.
    struct Stage {
        int buildIndex = -1;
        int wavesReached = 0; // the wave number shown to the player
        int wavesTotal = 0;   // waves of the script, the boss included
        // A quest stage runs timed phases instead of waves: the phase under way (1-based) and how many.
        bool quest = false;
        int phase = 0;
        int phases = 0;
        int spawned = 0; // enemies the spawn handlers handed out
        int killed = 0;
        int alive = 0;
        // Resources the hero picked up in the stage (what it paid into pads is not taken off), and the
        // jetons it holds.
        int resourcesEarned = 0;
        int jetonsEarned = 0;
        // Game seconds at which the stage ended; negative while it still ran when the run stopped.
        double endedAtSeconds = -1.0;
        std::string ending; // why it ended, empty while it ran
        bool bossDefeated = false;
        bool resultsShown = false; // the results screen opened
        // How the player left the results screen: "next" (on to another scene), "restart", or empty.
        std::string leftBy;

        friend bool operator==(const Stage&, const Stage&) = default;
    };

    std::vector<int> scenesVisited;
    long long frames = 0;
    double gameSeconds = 0.0;
    double wallSeconds = 0.0;
    std::string stageResult = "none";
    int exitCode = 0;
    // Lines the run logged: an error is a failure the frame survived, so a clean run has none.
    int errors = 0; // critical lines included
    int warnings = 0;
    std::string firstError; // empty when there was none
    std::optional<Stage> stage;
    // Filled by game systems as they exist.
    std::map<std::string, nlohmann::json> details;

    double FramesPerSecond() const { return wallSeconds > 0.0 ? static_cast<double>(frames) / wallSeconds : 0.0; }
    nlohmann::json ToJson() const;
    std::string ToText() const;
};

} // namespace holdout
