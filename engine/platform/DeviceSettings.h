#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/ContentError.h"
#include "engine/content/ContentJson.h"

namespace holdout {

// What the device reports about itself, read from content/settings/device.json:
//
//     { "internetReachable": true }
struct DeviceSettings {
    static constexpr std::string_view File = "settings/device.json";

    bool internetReachable = true;

    static DeviceSettings Parse(const Json& json, const std::string& file, std::vector<ContentError>& errors);
    static DeviceSettings Load(const std::filesystem::path& file, std::vector<ContentError>& errors);
};

} // namespace holdout
