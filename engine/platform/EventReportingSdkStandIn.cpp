#include "engine/platform/EventReportingSdkStandIn.h"

#include "engine/core/Log.h"

namespace holdout {

EventReportingSdkStandIn::EventReportingSdkStandIn(const std::filesystem::path& dataFolder)
    : _file(dataFolder / FileName) {}

EventReportingSdkStandIn::~EventReportingSdkStandIn() {
    // The engine is shutting down: what the game reported since the last send must not be lost with it.
    try {
        SendEventBuffer();
    } catch (...) {
        Log::Exception("event reporting sdk: last send", std::current_exception());
    }
}

void EventReportingSdkStandIn::ReportEvent(const std::string& name, const AnalyticsParameters& parameters) {
    nlohmann::ordered_json event = nlohmann::ordered_json::object();
    event["event"] = name;
    event["parameters"] = ToJson(parameters);
    _buffer.push_back(std::move(event));
}

void EventReportingSdkStandIn::SendEventBuffer() {
    ++_sendCount;
    if (_buffer.empty()) {
        return;
    }
    for (nlohmann::ordered_json& event : _buffer) {
        _file.Append(event);
        _sent.push_back(std::move(event));
    }
    _buffer.clear();
    _file.Flush();
}

} // namespace holdout
