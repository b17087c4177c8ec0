/*
 * Builds an insertion-ordered JSON object from an event's parameters, storing each int as a number
 * and each string as text.
 */
#include "engine/platform/AnalyticsParameters.h"

namespace holdout {

nlohmann::ordered_json ToJson(const AnalyticsParameters& parameters) {
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    for (const AnalyticsParameter& parameter : parameters) {
        std::visit([&](const auto& value) { object[parameter.key] = value; }, parameter.value);
    }
    return object;
}

} // namespace holdout
