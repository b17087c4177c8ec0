/*
 * Turns autopilot JSON into an AutopilotSettings value, starting from the struct's defaults and
 * overwriting what the file names. Load reads the file and hands its JSON to Parse, which picks a
 * reader by key: lists, the tap point and whole numbers have their own, while most button paths
 * and the plain floats are found in tables of member pointers. Problems go into the caller's error
 * list and do not stop the parse, so one pass can report several. The rule that ties two radii
 * together is checked last, after the keys have been read.
 */
#include "game/autopilot/AutopilotSettings.h"
#include "engine/content/ContentJson.h"

#include <array>
#include <cmath>
#include <optional>

#include "engine/platform/SettingsFileReader.h"

namespace holdout {
namespace {

// One row ties a JSON key to the float it fills and the range it must lie in. The pointer to
// member lets a single loop in Parse write to whichever field matched, so a new float setting
// needs a row in the table and no new branch.
struct NumberField {
    std::string_view name;
    float AutopilotSettings::*member;
    double min;
    double max;
};

// Upper limit shared by the rows that hold ground distances in world units; sightHeight has its
// own, 10.
constexpr double Far = 1000.0;

// A lower limit above zero matters where a value is a divisor or has to move something on:
// Steering divides a way's length by crossingStep, and an arcStep of zero would leave the waypoint
// round the fence at the hero's own bearing.
constexpr std::array NumberFields{
    NumberField{"buttonRetrySeconds", &AutopilotSettings::buttonRetrySeconds, 0.02, 60.0},
    NumberField{"startTapDelaySeconds", &AutopilotSettings::startTapDelaySeconds, 0.0, 60.0},
    NumberField{"cardPickDelaySeconds", &AutopilotSettings::cardPickDelaySeconds, 0.0, 60.0},
    NumberField{"reviveAdProbability", &AutopilotSettings::reviveAdProbability, 0.0, 1.0},
    NumberField{"doubleEarnProbability", &AutopilotSettings::doubleEarnProbability, 0.0, 1.0},
    NumberField{"adOfferProbability", &AutopilotSettings::adOfferProbability, 0.0, 1.0},
    NumberField{"adAnswerTimeoutSeconds", &AutopilotSettings::adAnswerTimeoutSeconds, 0.0, 600.0},
    NumberField{"resultsReadSeconds", &AutopilotSettings::resultsReadSeconds, 0.0, 60.0},
    NumberField{"decisionSeconds", &AutopilotSettings::decisionSeconds, 0.01, 5.0},
    NumberField{"dangerRadius", &AutopilotSettings::dangerRadius, 0.0, Far},
    NumberField{"lowHealthFraction", &AutopilotSettings::lowHealthFraction, 0.0, 1.0},
    NumberField{"retreatDistance", &AutopilotSettings::retreatDistance, 0.1, Far},
    NumberField{"retreatSenseFactor", &AutopilotSettings::retreatSenseFactor, 0.0, 100.0},
    NumberField{"guardRadius", &AutopilotSettings::guardRadius, 0.0, Far},
    NumberField{"homeRadius", &AutopilotSettings::homeRadius, 0.0, Far},
    NumberField{"guardTolerance", &AutopilotSettings::guardTolerance, 0.05, Far},
    NumberField{"guardJitter", &AutopilotSettings::guardJitter, 0.0, Far},
    NumberField{"guardSideCosine", &AutopilotSettings::guardSideCosine, -1.0, 1.0},
    NumberField{"fightRange", &AutopilotSettings::fightRange, 0.0, Far},
    NumberField{"pickupRange", &AutopilotSettings::pickupRange, 0.0, Far},
    NumberField{"pickupSafetyRadius", &AutopilotSettings::pickupSafetyRadius, 0.0, Far},
    NumberField{"padStandRadius", &AutopilotSettings::padStandRadius, 0.05, Far},
    NumberField{"obstacleLookahead", &AutopilotSettings::obstacleLookahead, 0.1, Far},
    NumberField{"sightHeight", &AutopilotSettings::sightHeight, 0.0, 10.0},
    NumberField{"waypointTolerance", &AutopilotSettings::waypointTolerance, 0.05, Far},
    NumberField{"goalTolerance", &AutopilotSettings::goalTolerance, 0.01, Far},
    NumberField{"gateApproachDistance", &AutopilotSettings::gateApproachDistance, 0.1, Far},
    NumberField{"crossingStep", &AutopilotSettings::crossingStep, 0.05, Far},
    NumberField{"arcStep", &AutopilotSettings::arcStep, 0.01, 3.14159},
    NumberField{"stuckProgress", &AutopilotSettings::stuckProgress, 0.0, Far},
    NumberField{"stuckSeconds", &AutopilotSettings::stuckSeconds, 0.1, 60.0},
    NumberField{"sidestepSeconds", &AutopilotSettings::sidestepSeconds, 0.02, 60.0},
};

// Reads through the float reader, so the range check is the same as for other numbers, and writes
// out only on success. A float holds whole numbers exactly up to 16777216, so keep the limits
// passed here below that; the largest in use is 1000000.
bool WholeNumber(const SettingsFileReader& reader, const Json& value, const std::string& field, int min, int max,
                 int& out) {
    float number = 0.0f;
    if (!reader.Number(value, field, min, max, number)) {
        return false;
    }
    // For 2.5 the floor is 2, which differs, so the value is reported and the old one stays; 3.0
    // equals its floor and is stored as 3.
    if (std::floor(number) != number) {
        reader.Error(field, "expected a whole number, got " + DescribeJson(value));
        return false;
    }
    out = static_cast<int>(number);
    return true;
}

void ReadTapPoint(const SettingsFileReader& reader, const Json& value, Vec2& out) {
    if (!value.is_array() || value.size() != 2) {
        reader.Error("tapPoint", "expected [x, y] in screen pixels, got " + DescribeJson(value));
        return;
    }
    // Both coordinates are read into a copy and stored together. If x is good and y is not, the
    // whole point keeps its former value instead of mixing a new x with an old y.
    Vec2 point = out;
    for (std::size_t i = 0; i < 2; ++i) {
        if (!reader.Number(value[i], "tapPoint[" + std::to_string(i) + "]", 0.0, 100000.0,
                           point[static_cast<int>(i)])) {
            return;
        }
    }
    out = point;
}

// Replaces the list as a whole or leaves it alone: one bad entry drops the entire new list. An
// empty list is accepted and clears the setting. Order is kept, which matters for buttons that are
// tried in turn.
void ReadButtons(const SettingsFileReader& reader, const Json& value, const std::string& field,
                 std::vector<std::string>& out) {
    if (!value.is_array()) {
        reader.Error(field, "expected a list of button paths, got " + DescribeJson(value));
        return;
    }
    std::vector<std::string> paths;
    for (std::size_t i = 0; i < value.size(); ++i) {
        std::string path;
        if (!reader.Text(value[i], field + "[" + std::to_string(i) + "]", path)) {
            return;
        }
        paths.push_back(std::move(path));
    }
    out = std::move(paths);
}

// Turns off a blocked way, each more than none and less than a half turn.
void ReadDetours(const SettingsFileReader& reader, const Json& value, std::vector<float>& out) {
    // Unlike the button lists, an empty list is refused here. Without turns to try, Steering would
    // answer a blocked way with its fixed quarter turn and never look for a clear one.
    if (!value.is_array() || value.empty()) {
        reader.Error("detourDegrees", "expected a list of turns in degrees, got " + DescribeJson(value));
        return;
    }
    // Sized up front so that the reader can write straight into each slot. The file's order is the
    // order in which Steering tries the turns, so the values are not sorted.
    std::vector<float> turns(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (!reader.Number(value[i], "detourDegrees[" + std::to_string(i) + "]", 1.0, 179.0, turns[i])) {
            return;
        }
    }
    out = std::move(turns);
}

struct TextField {
    std::string_view name;
    std::string AutopilotSettings::*member;
};

// Button paths that are single strings, read alike through one branch of Parse. To add another,
// add the member to the struct and a row here.
constexpr std::array ScreenButtons{
    TextField{"reviveAdButton", &AutopilotSettings::reviveAdButton},
    TextField{"reviveCloseButton", &AutopilotSettings::reviveCloseButton},
    TextField{"doubleEarnButton", &AutopilotSettings::doubleEarnButton},
    TextField{"nextButton", &AutopilotSettings::nextButton},
    TextField{"rateUsDismissButton", &AutopilotSettings::rateUsDismissButton},
    TextField{"rewardClaimButton", &AutopilotSettings::rewardClaimButton},
};

// Returns which member to fill, not its value, so the caller can write to it. An empty result
// means the key is not one of these buttons and lets Parse go on to its next branch.
std::optional<std::string AutopilotSettings::*> ScreenButton(std::string_view key) {
    for (const TextField& field : ScreenButtons) {
        if (field.name == key) {
            return field.member;
        }
    }
    return std::nullopt;
}

} // namespace

AutopilotSettings AutopilotSettings::Parse(const Json& json, const std::string& file,
                                           std::vector<ContentError>& errors) {
    AutopilotSettings settings;
    const SettingsFileReader reader(file, "AutopilotSettings", errors);
    // Anything but a JSON object yields the plain defaults, because the loop below needs keys to
    // walk.
    if (!reader.IsObject(json)) {
        return settings;
    }
    for (const auto& [key, value] : json.items()) {
        if (key == "consentButton") {
            reader.Text(value, key, settings.consentButton);
        } else if (key == "endScreenButtons") {
            ReadButtons(reader, value, key, settings.endScreenButtons);
        } else if (key == "adOfferButtons") {
            ReadButtons(reader, value, key, settings.adOfferButtons);
        } else if (const auto path = ScreenButton(key)) {
            // The inner star unwraps the optional, and the outer one applies the member pointer to
            // the settings being filled.
            reader.Text(value, key, settings.*(*path));
        } else if (key == "tapPoint") {
            ReadTapPoint(reader, value, settings.tapPoint);
        } else if (key == "detourDegrees") {
            ReadDetours(reader, value, settings.detourDegrees);
        } else if (key == "surroundCount") {
            WholeNumber(reader, value, key, 1, 1000, settings.surroundCount);
        } else if (key == "padMinimumCarry") {
            WholeNumber(reader, value, key, 1, 1000000, settings.padMinimumCarry);
        } else {
            bool known = false;
            // The float table is searched last, after the keys with their own branches, so a key
            // that has a branch above would never reach a row of the same name here.
            for (const NumberField& field : NumberFields) {
                if (field.name == key) {
                    reader.Number(value, key, field.min, field.max, settings.*field.member);
                    // Set even when the reader refuses the value: the key itself was recognised,
                    // so a number out of range is not reported as an unknown key as well.
                    known = true;
                    break;
                }
            }
            if (!known) {
                reader.Unknown(key);
            }
        }
    }
    // Checked after the loop because the two keys may come in either order, or only one may be
    // present. With guardRadius 15 in the file and homeRadius left at its default 11, an error is
    // added and homeRadius is raised to 15, so the rule holds for whoever uses the result.
    if (settings.homeRadius < settings.guardRadius) {
        reader.Error("homeRadius", "must be at least guardRadius");
        settings.homeRadius = settings.guardRadius;
    }
    return settings;
}

// If no JSON comes back from the read, the result is a default-constructed settings value, so
// callers get something usable and must look at errors to learn of trouble. The path is passed on
// as text so that Parse can name the file in its messages.
AutopilotSettings AutopilotSettings::Load(const std::filesystem::path& file, std::vector<ContentError>& errors) {
    const auto json = SettingsFileReader::ReadFile(file, errors);
    return json ? Parse(*json, file.string(), errors) : AutopilotSettings{};
}

} // namespace holdout
