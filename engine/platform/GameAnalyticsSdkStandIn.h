#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/IEngineSystem.h"
#include "engine/platform/AnalyticsParameters.h"
#include "engine/platform/JsonLinesFile.h"

namespace holdout {

// Where the game-analytics SDK would be: initialised by the start-up scene every time it runs, and given
// design, progression and ad events by the game's analytics front-end. Each event is a line appended
// at once to the game-analytics file (<data>/analytics/game-analytics.jsonl in the game):
//
//     {"kind":"design","event":"rate_us","fields":{"rate_result":5}}
//     {"kind":"progression","status":"start","progression":"3"}
//     {"kind":"ad","action":"show","adType":"rewarded_video","sdk":"simulated","placement":"revive"}
//
// Without a file (tests, or an engine that made it on first use) only the in-memory record keeps them.
// One per engine, found with `GetSystem<GameAnalyticsSdkStandIn>()`.
class GameAnalyticsSdkStandIn final : public IEngineSystem {
public:
    static constexpr const char* FileName = "analytics/game-analytics.jsonl";

    enum class ProgressionStatus { Start, Complete, Fail };
    enum class AdAction { Request, Show, RewardReceived };
    enum class AdType { RewardedVideo, Interstitial };

    GameAnalyticsSdkStandIn() = default;
    // Writes to `dataFolder`/FileName.
    explicit GameAnalyticsSdkStandIn(const std::filesystem::path& dataFolder);

    void Step(FramePhase /*phase*/, float /*deltaTime*/) override {}

    void Initialize();
    bool IsInitialized() const { return _initializeCount > 0; }
    int InitializeCount() const { return _initializeCount; }

    void NewDesignEvent(std::string_view eventName, const AnalyticsParameters& fields = {});
    void NewProgressionEvent(ProgressionStatus status, std::string_view progression);
    void NewAdEvent(AdAction action, AdType adType, std::string_view sdkName, std::string_view placement);

    static std::string_view NameOf(ProgressionStatus status);
    static std::string_view NameOf(AdAction action);
    static std::string_view NameOf(AdType adType);

    // Every event so far in this run, in order: the lines the file got.
    const std::vector<nlohmann::ordered_json>& Recorded() const { return _recorded; }
    const JsonLinesFile& File() const { return _file; }

private:
    void Record(nlohmann::ordered_json event);

    JsonLinesFile _file;
    std::vector<nlohmann::ordered_json> _recorded;
    int _initializeCount = 0;
};

} // namespace holdout
