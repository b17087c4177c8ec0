#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/ContentError.h"
#include "engine/content/ContentJson.h"

namespace holdout {

// The analytics SDKs' keys, read from content/settings/analytics.json:
//
//     { "attributionApiKey": "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345" }   32 upper-case letters and digits
struct AnalyticsSettings {
    static constexpr std::string_view File = "settings/analytics.json";

    std::string attributionApiKey;

    static AnalyticsSettings Parse(const Json& json, const std::string& file, std::vector<ContentError>& errors);
    // A missing file leaves the keys empty (connects are then refused), which is not an error.
    static AnalyticsSettings Load(const std::filesystem::path& file, std::vector<ContentError>& errors);
};

} // namespace holdout
