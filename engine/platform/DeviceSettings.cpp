/*
 * Turns the device settings JSON into a DeviceSettings, starting from the defaults and overwriting
 * only what reads correctly. A missing or unreadable file therefore gives the same result as an
 * empty object.
 */
#include "engine/platform/DeviceSettings.h"

#include "engine/platform/SettingsFileReader.h"

namespace holdout {

DeviceSettings DeviceSettings::Parse(const Json& json, const std::string& file, std::vector<ContentError>& errors) {
    DeviceSettings settings;
    const SettingsFileReader reader(file, "DeviceSettings", errors);
    if (!reader.IsObject(json)) {
        return settings;
    }
    for (const auto& [key, value] : json.items()) {
        if (key == "internetReachable") {
            // A value of the wrong type, such as 1, is reported and leaves the flag true.
            reader.Flag(value, key, settings.internetReachable);
        } else {
            reader.Unknown(key);
        }
    }
    return settings;
}

DeviceSettings DeviceSettings::Load(const std::filesystem::path& file, std::vector<ContentError>& errors) {
    const auto json = SettingsFileReader::ReadFile(file, errors);
    return json ? Parse(*json, file.string(), errors) : DeviceSettings{};
}

} // namespace holdout
