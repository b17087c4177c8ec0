/*
 * Reads the ad set-up from JSON into an AdMediationSettings, collecting errors instead of stopping
 * at the first. Load reads the file and passes its JSON to Parse, which goes through the keys one
 * by one, leaves the network object to ParseNetwork and finally looks for required keys that are
 * absent. The validity checks are public because the SDK applies the key and ad unit ones again in
 * Init. Settings come back even when errors were found, so a caller has to look at the error list.
 */
#include "engine/platform/AdMediationSettings.h"

#include <algorithm>
#include <limits>

#include "engine/platform/SettingsFileReader.h"

namespace holdout {
namespace {

constexpr double Unbounded = std::numeric_limits<double>::max();
// No ad runs for an hour; a larger value is a typo (milliseconds, most likely).
constexpr double LongestAdSeconds = 3600.0;

// True for 1 to `longest` characters that all pass. The explicit test for empty matters, because
// all_of is true for an empty range.
bool AllOf(std::string_view text, size_t longest, bool (*allowed)(char)) {
    return !text.empty() && text.size() <= longest && std::all_of(text.begin(), text.end(), allowed);
}

// Upper-case A to F is refused: 0a1b2c3d4 passes and 0A1B2C3D4 does not.
bool IsLowerHex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
}
bool IsUnitChar(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '-' ||
           c == '.';
}
bool IsLowerNameChar(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || c == '_' || c == '-' || c == '.';
}

// Writes into the caller's struct key by key, so a key the file leaves out keeps the default from
// AdNetworkSimulation.
void ParseNetwork(const Json& json, const SettingsFileReader& reader, AdNetworkSimulation& network) {
    if (!json.is_object()) {
        reader.Error("network", "expected an object, got " + DescribeJson(json));
        return;
    }
    for (const auto& [key, value] : json.items()) {
        // The prefix makes errors name the full path, for example network.fillRate.
        const std::string field = "network." + key;
        if (key == "fillRate") {
            reader.Number(value, field, 0.0, 1.0, network.fillRate);
        } else if (key == "loadSeconds") {
            reader.Number(value, field, 0.0, LongestAdSeconds, network.loadSeconds);
        } else if (key == "retrySeconds") {
            reader.Number(value, field, 0.0, Unbounded, network.retrySeconds);
        } else if (key == "rewardedSeconds") {
            reader.Number(value, field, 0.0, LongestAdSeconds, network.rewardedSeconds);
        } else if (key == "interstitialSeconds") {
            reader.Number(value, field, 0.0, LongestAdSeconds, network.interstitialSeconds);
        } else if (key == "closeAfterSeconds") {
            reader.Number(value, field, 0.0, LongestAdSeconds, network.closeAfterSeconds);
        } else if (key == "viewer") {
            int viewer = 0;
            // The result is a position in ViewerNames that is cast straight to the enum, so both
            // lists must keep the same order: "click" stands at 2, as Viewer::Click does.
            if (reader.Choice(
                    value, field,
                    {std::begin(AdNetworkSimulation::ViewerNames), std::end(AdNetworkSimulation::ViewerNames)},
                    viewer)) {
                network.viewer = static_cast<AdNetworkSimulation::Viewer>(viewer);
            }
        } else {
            reader.Unknown(field);
        }
    }
}

} // namespace

bool AdMediationSettings::IsValidAppKey(std::string_view key) {
    // AllOf only limits the length from above, so the exact length needs its own test; a key of
    // eight characters would pass otherwise.
    return key.size() == 9 && AllOf(key, 9, IsLowerHex);
}

bool AdMediationSettings::IsValidAdUnit(std::string_view unit) {
    return AllOf(unit, 64, IsUnitChar);
}

bool AdMediationSettings::IsValidSdkName(std::string_view name) {
    return AllOf(name, 64, IsLowerNameChar);
}

AdMediationSettings AdMediationSettings::Parse(const Json& json, const std::string& file,
                                               std::vector<ContentError>& errors) {
    AdMediationSettings settings;
    const SettingsFileReader reader(file, "AdMediationSettings", errors);
    if (!reader.IsObject(json)) {
        return settings;
    }
    // A value of the right type but the wrong form is kept out, so a bad key never reaches the SDK.
    const auto checkedText = [&](const Json& value, const std::string& field, bool (*valid)(std::string_view),
                                 const char* form, std::string& out) {
        // Read into a local first, so `out` changes only once the text has passed its check.
        std::string text;
        if (!reader.Text(value, field, text)) {
            return;
        }
        if (!valid(text)) {
            reader.Error(field, std::string("expected ") + form + ", got " + DescribeJson(value));
            return;
        }
        out = std::move(text);
    };
    for (const auto& [key, value] : json.items()) {
        if (key == "appKey") {
            checkedText(value, key, IsValidAppKey, "9 lower-case hexadecimal characters", settings.appKey);
        } else if (key == "rewardedAdUnit") {
            checkedText(value, key, IsValidAdUnit, "an ad unit id (letters, digits, '_', '-', '.')",
                        settings.rewardedAdUnit);
        } else if (key == "interstitialAdUnit") {
            checkedText(value, key, IsValidAdUnit, "an ad unit id (letters, digits, '_', '-', '.')",
                        settings.interstitialAdUnit);
        } else if (key == "sdkName") {
            checkedText(value, key, IsValidSdkName, "a lower-case name", settings.sdkName);
        } else if (key == "provider") {
            int provider = 0;
            // As with the viewer, ProviderNames must list its names in the order of the Provider
            // enum.
            if (reader.Choice(value, key, {std::begin(ProviderNames), std::end(ProviderNames)}, provider)) {
                settings.provider = static_cast<Provider>(provider);
            }
        } else if (key == "network") {
            ParseNetwork(value, reader, settings.network);
        } else {
            reader.Unknown(key);
        }
    }
    // Looks only at whether the key is present. One that is there but malformed was reported in
    // the loop above and is not reported as missing too.
    for (const char* required : {"appKey", "rewardedAdUnit", "interstitialAdUnit", "sdkName"}) {
        if (!json.contains(required)) {
            reader.Missing(required);
        }
    }
    // A required text that was missing or refused is still empty here, and Init turns an empty key
    // or ad unit away.
    return settings;
}

AdMediationSettings AdMediationSettings::Load(const std::filesystem::path& file, std::vector<ContentError>& errors) {
    // Without parsed JSON the result is a default AdMediationSettings, with empty key and ad
    // units.
    const auto json = SettingsFileReader::ReadFile(file, errors);
    return json ? Parse(*json, file.string(), errors) : AdMediationSettings{};
}

} // namespace holdout
