/*
 * Builds one JSON object per analytics event and passes it to Record, which writes it to the file
 * and keeps it in memory. Initialize only counts and logs: events are recorded whether or not it
 * has run.
 */
#include "engine/platform/GameAnalyticsSdkStandIn.h"

#include "engine/core/Log.h"

namespace holdout {

GameAnalyticsSdkStandIn::GameAnalyticsSdkStandIn(const std::filesystem::path& dataFolder)
    : _file(dataFolder / FileName) {}

void GameAnalyticsSdkStandIn::Initialize() {
    ++_initializeCount;
    Log::Info("game analytics sdk: initialise");
}

std::string_view GameAnalyticsSdkStandIn::NameOf(ProgressionStatus status) {
    switch (status) {
    case ProgressionStatus::Start:
        return "start";
    case ProgressionStatus::Complete:
        return "complete";
    case ProgressionStatus::Fail:
        return "fail";
    }
    // Reached only by a value outside the enumerators, such as a cast integer. With no default
    // case, compilers can warn when a new enumerator lacks a name.
    return "unknown";
}

std::string_view GameAnalyticsSdkStandIn::NameOf(AdAction action) {
    switch (action) {
    case AdAction::Request:
        return "request";
    case AdAction::Show:
        return "show";
    case AdAction::RewardReceived:
        return "reward_received";
    }
    return "unknown";
}

std::string_view GameAnalyticsSdkStandIn::NameOf(AdType adType) {
    // Everything but RewardedVideo is named interstitial, so a new ad type needs its own branch
    // here.
    return adType == AdType::RewardedVideo ? "rewarded_video" : "interstitial";
}

void GameAnalyticsSdkStandIn::NewDesignEvent(std::string_view eventName, const AnalyticsParameters& fields) {
    // ordered_json keeps insertion order, so the order of these assignments is the order of the
    // keys in the written line.
    nlohmann::ordered_json event = nlohmann::ordered_json::object();
    event["kind"] = "design";
    event["event"] = eventName;
    event["fields"] = ToJson(fields);
    Record(std::move(event));
}

void GameAnalyticsSdkStandIn::NewProgressionEvent(ProgressionStatus status, std::string_view progression) {
    nlohmann::ordered_json event = nlohmann::ordered_json::object();
    event["kind"] = "progression";
    event["status"] = NameOf(status);
    event["progression"] = progression;
    Record(std::move(event));
}

void GameAnalyticsSdkStandIn::NewAdEvent(AdAction action, AdType adType, std::string_view sdkName,
                                         std::string_view placement) {
    nlohmann::ordered_json event = nlohmann::ordered_json::object();
    event["kind"] = "ad";
    event["action"] = NameOf(action);
    event["adType"] = NameOf(adType);
    event["sdk"] = sdkName;
    event["placement"] = placement;
    Record(std::move(event));
}

// Takes the event by value so that it can be moved into the record at the end. The move must stay
// after Append, which still reads the event.
void GameAnalyticsSdkStandIn::Record(nlohmann::ordered_json event) {
    _file.Append(event);
    // Flushed per event, so there is no separate send step for callers to remember.
    _file.Flush();
    _recorded.push_back(std::move(event));
}

} // namespace holdout
