#pragma once

#include <string>
#include <utility>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

namespace holdout {

// One value of an analytics event: numbers go out as numbers, everything else as text.
using AnalyticsValue = std::variant<int, std::string>;

struct AnalyticsParameter {
    std::string key;
    AnalyticsValue value;
};

// An event's parameters, in the order the game gives them (and the order the record keeps).
using AnalyticsParameters = std::vector<AnalyticsParameter>;

// As a JSON object; a key given twice keeps its last value.
nlohmann::ordered_json ToJson(const AnalyticsParameters& parameters);

} // namespace holdout
