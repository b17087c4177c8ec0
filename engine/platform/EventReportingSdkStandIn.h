#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/IEngineSystem.h"
#include "engine/platform/AnalyticsParameters.h"
#include "engine/platform/JsonLinesFile.h"

namespace holdout {

// Where the event-reporting analytics SDK would be: named events with parameter maps are buffered and
// go out when the buffer is sent. "Going out" is a line per event appended to the events file
// (<data>/analytics/events.jsonl in the game):
//
//     {"event":"level_start","parameters":{"level_number":3,"level_count":1,"game_mode":"classic"}}
//
// in the order they were reported. Whatever is still buffered is sent when the SDK shuts down with its
// engine, so no event is lost. Without a file (tests) only the in-memory record keeps them. One per
// engine, found with `GetSystem<EventReportingSdkStandIn>()`.
class EventReportingSdkStandIn final : public IEngineSystem {
public:
    static constexpr const char* FileName = "analytics/events.jsonl";

    EventReportingSdkStandIn() = default;
    // Writes to `dataFolder`/FileName.
    explicit EventReportingSdkStandIn(const std::filesystem::path& dataFolder);
    ~EventReportingSdkStandIn() override;
    EventReportingSdkStandIn(const EventReportingSdkStandIn&) = delete;
    EventReportingSdkStandIn& operator=(const EventReportingSdkStandIn&) = delete;

    void Step(FramePhase /*phase*/, float /*deltaTime*/) override {}

    void ReportEvent(const std::string& name, const AnalyticsParameters& parameters = {});
    // Sends the buffer: every buffered event, in order.
    void SendEventBuffer();

    // Reported, not yet sent.
    const std::vector<nlohmann::ordered_json>& Buffered() const { return _buffer; }
    // Sent so far in this run, in order: the lines the file got.
    const std::vector<nlohmann::ordered_json>& Sent() const { return _sent; }
    int SendCount() const { return _sendCount; }
    const JsonLinesFile& File() const { return _file; }

private:
    JsonLinesFile _file;
    std::vector<nlohmann::ordered_json> _buffer;
    std::vector<nlohmann::ordered_json> _sent;
    int _sendCount = 0;
};

} // namespace holdout
