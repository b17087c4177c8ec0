/*
 * Reads navigation settings from JSON into a struct that starts out with its defaults. Load
 * fetches the text and Parse checks it against one table that ties each JSON name to a member and
 * its allowed range. A bad entry adds an error and leaves its default in place, so one mistake
 * does not hide the next or stop the good values from being applied.
 */
#include "engine/nav/NavigationSettings.h"

#include <array>
#include <fstream>
#include <sstream>
#include <variant>

#include "engine/content/ContentJson.h"

namespace holdout {
namespace {

// The variant does two jobs: it says where the value goes and, by which alternative it holds,
// whether the JSON value must be a whole number. The limits are doubles so that one check serves
// both kinds, and both ends are allowed.
struct SettingField {
    std::string_view name;
    std::variant<float NavigationSettings::*, int NavigationSettings::*> member;
    double min;
    double max;
};

// Ranges keep Recast inside what it can store: a tile side fits a byte, a layer's heights fit a byte.
constexpr std::array<SettingField, 28> Fields{{
    {"cellSize", &NavigationSettings::cellSize, 0.02, 2.0},
    {"cellHeight", &NavigationSettings::cellHeight, 0.01, 1.0},
    {"tileSize", &NavigationSettings::tileSize, 8, 255},
    {"agentRadius", &NavigationSettings::agentRadius, 0.0, 10.0},
    {"agentHeight", &NavigationSettings::agentHeight, 0.05, 20.0},
    {"agentMaxClimb", &NavigationSettings::agentMaxClimb, 0.0, 10.0},
    {"agentMaxSlope", &NavigationSettings::agentMaxSlope, 0.0, 89.0},
    {"maxAgents", &NavigationSettings::maxAgents, 1, 4096},
    {"maxObstacles", &NavigationSettings::maxObstacles, 1, 4096},
    {"snapDistance", &NavigationSettings::snapDistance, 0.0, 1000.0},
    {"snapHeight", &NavigationSettings::snapHeight, 0.0, 1000.0},
    {"crowdNeighbourRadii", &NavigationSettings::crowdNeighbourRadii, 0.5, 50.0},
    {"crowdNeighbourRangeMin", &NavigationSettings::crowdNeighbourRangeMin, 0.0, 50.0},
    {"crowdPathOptimizationRadii", &NavigationSettings::crowdPathOptimizationRadii, 0.0, 200.0},
    {"crowdPathOptimizationRangeMin", &NavigationSettings::crowdPathOptimizationRangeMin, 0.0, 200.0},
    {"crowdSeparationWeight", &NavigationSettings::crowdSeparationWeight, 0.0, 20.0},
    {"crowdShortcutStagger", &NavigationSettings::crowdShortcutStagger, 1, 64},
    {"crowdMaxAgentRadius", &NavigationSettings::crowdMaxAgentRadius, 0.05, 20.0},
    // Detour's search takes at most 32 directions and 4 rings.
    {"crowdAvoidanceLowDivisions", &NavigationSettings::crowdAvoidanceLowDivisions, 1, 32},
    {"crowdAvoidanceLowRings", &NavigationSettings::crowdAvoidanceLowRings, 1, 4},
    {"crowdAvoidanceLowDepth", &NavigationSettings::crowdAvoidanceLowDepth, 1, 8},
    {"crowdAvoidanceMediumDivisions", &NavigationSettings::crowdAvoidanceMediumDivisions, 1, 32},
    {"crowdAvoidanceMediumRings", &NavigationSettings::crowdAvoidanceMediumRings, 1, 4},
    {"crowdAvoidanceMediumDepth", &NavigationSettings::crowdAvoidanceMediumDepth, 1, 8},
    {"crowdAvoidanceHighDivisions", &NavigationSettings::crowdAvoidanceHighDivisions, 1, 32},
    {"crowdAvoidanceHighRings", &NavigationSettings::crowdAvoidanceHighRings, 1, 4},
    {"crowdAvoidanceHighDepth", &NavigationSettings::crowdAvoidanceHighDepth, 1, 8},
    {"crowdAvoidanceVelocityBias", &NavigationSettings::crowdAvoidanceVelocityBias, 0.0, 1.0},
}};

// Stream formatting drops trailing zeros, so a limit reads as 0.02 in a message where
// std::to_string would give 0.020000.
std::string Number(double v) {
    std::ostringstream text;
    text << v;
    return text.str();
}

} // namespace

NavigationSettings NavigationSettings::Load(const std::filesystem::path& path, std::vector<ContentError>& errors) {
    const std::string shown = path.generic_string();
    std::ifstream in(path, std::ios::binary);
    // An unreadable file is reported but still yields usable defaults.
    if (!in) {
        errors.push_back({shown, {}, {}, "cannot be read", {}});
        return {};
    }
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(shown, text.str(), errors);
}

NavigationSettings NavigationSettings::Parse(const std::string& shownFile, const std::string& text,
                                             std::vector<ContentError>& errors) {
    NavigationSettings settings;
    // Text that does not parse leaves the defaults whole; no part of it is applied.
    const auto document = ParseContentJson(shownFile, text, errors);
    if (!document) {
        return settings;
    }
    if (!document->is_object()) {
        errors.push_back({shownFile, {}, {}, "expected an object of settings, got " + DescribeJson(*document), {}});
        return settings;
    }
    for (const auto& [key, value] : document->items()) {
        const SettingField* field = nullptr;
        for (const SettingField& f : Fields) {
            if (f.name == key) {
                field = &f;
            }
        }
        // An unknown key is an error, so a misspelt name shows up instead of quietly leaving the
        // default.
        if (field == nullptr) {
            errors.push_back({shownFile, {}, key, "no such setting", {}});
            continue;
        }
        const bool integral = std::holds_alternative<int NavigationSettings::*>(field->member);
        // A fraction such as 48.5 for tileSize is refused here rather than cut down to 48 by the
        // cast below.
        if (!value.is_number() || (integral && !value.is_number_integer())) {
            errors.push_back({shownFile,
                              {},
                              key,
                              std::string(integral ? "expected a whole number" : "expected a number") + ", got " +
                                  DescribeJson(value),
                              {}});
            continue;
        }
        const double number = value.get<double>();
        // Checked as a double, before narrowing, so the cast to int cannot overflow: 255 passes
        // for tileSize, while 256 reports "256 is outside 8..255".
        if (number < field->min || number > field->max) {
            errors.push_back({shownFile,
                              {},
                              key,
                              Number(number) + " is outside " + Number(field->min) + ".." + Number(field->max),
                              {}});
            continue;
        }
        // The pointer to member is applied to this settings object, so a new setting needs a row
        // in the table but no code here. A row with another member type would need its own branch.
        if (const auto* f = std::get_if<float NavigationSettings::*>(&field->member)) {
            settings.*(*f) = static_cast<float>(number);
        } else {
            settings.*std::get<int NavigationSettings::*>(field->member) = static_cast<int>(number);
        }
    }
    return settings;
}

} // namespace holdout
