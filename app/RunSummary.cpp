/*
 * Renders one finished RunSummary in two forms: JSON for scripts and aligned text for people. Both
 * read the same fields and change nothing, so they can be called in either order. Stage figures
 * appear only when a stage was recorded, and the entries in details close both forms.
 */
#include "app/RunSummary.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

namespace holdout {

nlohmann::json RunSummary::ToJson() const {
    nlohmann::json j;
    j["scenesVisited"] = scenesVisited;
    j["frames"] = frames;
    j["gameSeconds"] = gameSeconds;
    j["wallSeconds"] = wallSeconds;
    j["framesPerSecond"] = FramesPerSecond();
    j["stageResult"] = stageResult;
    j["exitCode"] = exitCode;
    j["errors"] = errors;
    j["warnings"] = warnings;
    // Null marks a run without errors, so a script need not treat an empty string as a special
    // case.
    j["firstError"] = firstError.empty() ? nlohmann::json(nullptr) : nlohmann::json(firstError);
    if (stage) {
        // Braced pairs that start with a string become JSON objects. The quest entry is null for a
        // wave stage, and endedAtSeconds is null while its value is negative; an end at exactly
        // 0.0 is kept as a number.
        j["stage"] = {{"buildIndex", stage->buildIndex},
                      {"waves", {{"reached", stage->wavesReached}, {"total", stage->wavesTotal}}},
                      {"quest", stage->quest ? nlohmann::json{{"phase", stage->phase}, {"phases", stage->phases}}
                                             : nlohmann::json(nullptr)},
                      {"spawned", stage->spawned},
                      {"killed", stage->killed},
                      {"alive", stage->alive},
                      {"resourcesEarned", stage->resourcesEarned},
                      {"jetonsEarned", stage->jetonsEarned},
                      {"endedAtSeconds",
                       stage->endedAtSeconds >= 0.0 ? nlohmann::json(stage->endedAtSeconds) : nlohmann::json(nullptr)},
                      {"ending", stage->ending},
                      {"bossDefeated", stage->bossDefeated},
                      {"resultsShown", stage->resultsShown},
                      {"leftBy", stage->leftBy}};
    }
    // The figures a script compares between runs, flat under their own names.
    j["result"] = stageResult;
    // Game time, not wall time, which would differ with the speed of the machine.
    j["time"] = gameSeconds;
    // Without a stage these keys are absent rather than 0, so a reader must test for them.
    if (stage) {
        j["waves"] = stage->wavesReached;
        j["kills"] = stage->killed;
        j["resourcesEarned"] = stage->resourcesEarned;
    }
    // The "details" key is created by the first entry, so it is missing when the map is empty.
    for (const auto& [key, value] : details) {
        j["details"][key] = value;
    }
    return j;
}

std::string RunSummary::ToText() const {
    std::string text = "Run summary\n";
    // Scenes 0 and then 3 print as "0 -> 3".
    text += fmt::format("  scenes visited : {}\n", fmt::join(scenesVisited, " -> "));
    text += fmt::format("  stage result   : {}\n", stageResult);
    if (stage) {
        if (stage->quest) {
            text += fmt::format("  quest phase    : {} of {}\n", stage->phase, stage->phases);
        } else {
            text += fmt::format("  waves reached  : {} of {}\n", stage->wavesReached, stage->wavesTotal);
        }
        text += fmt::format("  zombies        : {} spawned, {} killed, {} alive\n", stage->spawned, stage->killed,
                            stage->alive);
        text += fmt::format("  resources      : {} earned, {} jetons\n", stage->resourcesEarned, stage->jetonsEarned);
        // A stage still running when the run stopped gets no line here, where the JSON has null.
        if (stage->endedAtSeconds >= 0.0) {
            text += fmt::format("  stage ended    : {} at {:.2f} s\n", stage->ending, stage->endedAtSeconds);
        }
        text += fmt::format("  boss           : {}\n", stage->bossDefeated ? "defeated" : "not defeated");
        // Gives "shown, left by next" for example, or just "shown" when leftBy is empty.
        text += fmt::format("  results screen : {}{}\n", stage->resultsShown ? "shown" : "not shown",
                            stage->leftBy.empty() ? "" : ", left by " + stage->leftBy);
    }
    text += fmt::format("  frames         : {}\n", frames);
    text += fmt::format("  game time      : {:.2f} s\n", gameSeconds);
    // For 600 frames in 2 s this prints 300 frames per second. A wall time of 0 gives 0, as
    // FramesPerSecond avoids the division.
    text += fmt::format("  wall time      : {:.2f} s ({:.0f} frames per second)\n", wallSeconds, FramesPerSecond());
    text += fmt::format("  log lines      : {} error{}, {} warning{}\n", errors, errors == 1 ? "" : "s", warnings,
                        warnings == 1 ? "" : "s");
    if (!firstError.empty()) {
        text += fmt::format("  first error    : {}\n", firstError);
    }
    for (const auto& [key, value] : details) {
        // Padding to 15 characters puts the colon under those of the fixed labels. A longer key is
        // not cut but pushes its colon to the right. dump without an indent keeps a nested value
        // on one line.
        text += fmt::format("  {:<15}: {}\n", key, value.dump());
    }
    return text;
}

} // namespace holdout
