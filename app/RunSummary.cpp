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
    for (const auto& [key, value] : details) {
        j["details"][key] = value;
    }
    return j;
}

std::string RunSummary::ToText() const {
    std::string text = "Run summary\n";
    text += fmt::format("  scenes visited : {}\n", fmt::join(scenesVisited, " -> "));
    text += fmt::format("  stage result   : {}\n", stageResult);
    text += fmt::format("  frames         : {}\n", frames);
    text += fmt::format("  game time      : {:.2f} s\n", gameSeconds);
    text += fmt::format("  wall time      : {:.2f} s ({:.0f} frames per second)\n", wallSeconds, FramesPerSecond());
    for (const auto& [key, value] : details) {
        text += fmt::format("  {:<15}: {}\n", key, value.dump());
    }
    return text;
}

} // namespace holdout
