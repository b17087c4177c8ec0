/*
 * Reads the attribution API key from a JSON settings file, accepting it only in the form the
 * attribution SDK checks for. Load reads the file and hands its JSON to Parse, which adds problems
 * to the caller's error list and still returns settings, with the key left empty if it was
 * refused.
 */
#include "engine/platform/AnalyticsSettings.h"

#include "engine/platform/AttributionSdkStandIn.h"
#include "engine/platform/SettingsFileReader.h"

namespace holdout {

AnalyticsSettings AnalyticsSettings::Parse(const Json& json, const std::string& file,
                                           std::vector<ContentError>& errors) {
    AnalyticsSettings settings;
    const SettingsFileReader reader(file, "AnalyticsSettings", errors);
    if (!reader.IsObject(json)) {
        return settings;
    }
    for (const auto& [key, value] : json.items()) {
        if (key == "attributionApiKey") {
            // Held in a local until it has passed both checks, so a refused text never reaches the
            // settings.
            std::string text;
            if (!reader.Text(value, key, text)) {
                continue;
            }
            // The message never repeats a key: even a malformed one may be most of the real one.
            if (!AttributionSdkStandIn::IsValidApiKey(text)) {
                reader.Error(key, "expected 32 upper-case letters and digits, got a text of " +
                                      std::to_string(text.size()) + " characters");
                continue;
            }
            settings.attributionApiKey = std::move(text);
        } else {
            reader.Unknown(key);
        }
    }
    // Concerns absence only; a malformed key has already had its error in the loop.
    if (!json.contains("attributionApiKey")) {
        reader.Missing("attributionApiKey");
    }
    return settings;
}

AnalyticsSettings AnalyticsSettings::Load(const std::filesystem::path& file, std::vector<ContentError>& errors) {
    const auto json = SettingsFileReader::ReadFile(file, errors);
    return json ? Parse(*json, file.string(), errors) : AnalyticsSettings{};
}

} // namespace holdout
