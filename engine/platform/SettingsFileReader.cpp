/*
 * Loads settings files and checks single values, adding a ContentError to the caller's list for
 * each problem instead of throwing one itself. ReadFile comes first and needs no reader object; a
 * reader made for that file then checks the root and each value. The value readers write to out
 * only after every check has passed, so a caller can pass in a field that already holds its
 * default.
 */
#include "engine/platform/SettingsFileReader.h"

#include <cmath>
#include <fstream>
#include <sstream>
#include <system_error>

namespace holdout {

std::optional<Json> SettingsFileReader::ReadFile(const std::filesystem::path& file, std::vector<ContentError>& errors) {
    std::error_code ec;
    // The error_code overload does not throw; if the check itself fails it gives false, and the
    // file counts as absent.
    if (!std::filesystem::exists(file, ec)) {
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // Catches a file that exists but could not be opened.
    if (!in) {
        errors.push_back({file.string(), {}, {}, "could not be read", {}});
        return std::nullopt;
    }
    return ParseContentJson(file.string(), text.str(), errors);
}

void SettingsFileReader::Error(const std::string& field, const std::string& message) const {
    // The reader holds a pointer to the caller's list, so that list must outlive it.
    _errors->push_back({_file, {}, field, message, _settingsName});
}

bool SettingsFileReader::IsObject(const Json& root) const {
    if (!root.is_object()) {
        Error({}, "expected an object, got " + DescribeJson(root));
        return false;
    }
    return true;
}

bool SettingsFileReader::Text(const Json& value, const std::string& field, std::string& out) const {
    if (!value.is_string()) {
        Error(field, "expected a text, got " + DescribeJson(value));
        return false;
    }
    out = value.get<std::string>();
    return true;
}

bool SettingsFileReader::Number(const Json& value, const std::string& field, double min, double max, float& out) const {
    if (!value.is_number() || !std::isfinite(value.get<double>())) {
        Error(field, "expected a number, got " + DescribeJson(value));
        return false;
    }
    const double number = value.get<double>();
    // Both limits are allowed: with 0 to 1, the value 1 passes and 1.5 is reported. The comparison
    // is done in double, before narrowing to float could round a value onto a limit.
    if (number < min || number > max) {
        std::ostringstream range;
        range << "is outside " << min << " to " << max << ", got " << DescribeJson(value);
        Error(field, range.str());
        return false;
    }
    out = static_cast<float>(number);
    return true;
}

bool SettingsFileReader::Flag(const Json& value, const std::string& field, bool& out) const {
    if (!value.is_boolean()) {
        Error(field, "expected true or false, got " + DescribeJson(value));
        return false;
    }
    out = value.get<bool>();
    return true;
}

// Matching is exact, including case. The index follows the order of choices, so a caller that maps
// it to an enum must keep both in the same order.
bool SettingsFileReader::Choice(const Json& value, const std::string& field,
                                const std::vector<std::string_view>& choices, int& out) const {
    if (value.is_string()) {
        const auto text = value.get<std::string>();
        for (size_t i = 0; i < choices.size(); ++i) {
            if (choices[i] == text) {
                out = static_cast<int>(i);
                return true;
            }
        }
    }
    // A value that is not a string and a string that matches nothing both end up here. For the
    // choices a and b, the list reads "a", "b".
    std::string names;
    for (std::string_view choice : choices) {
        names += (names.empty() ? "\"" : ", \"") + std::string(choice) + "\"";
    }
    Error(field, "expected one of " + names + ", got " + DescribeJson(value));
    return false;
}

} // namespace holdout
