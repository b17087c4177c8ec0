#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/ContentError.h"
#include "engine/content/ContentJson.h"

namespace holdout {

// What the simulated ad network does: how often and how fast ads load, how long they run, and what the
// viewer of a headless run does with them.
struct AdNetworkSimulation {
    enum class Viewer {
        Watch,      // watches every ad to its end
        CloseEarly, // closes every ad after closeAfterSeconds, before a rewarded ad has earned its reward
        Click,      // taps the ad, then watches it to its end
        FailToShow, // the ad never comes up
    };
    static constexpr std::string_view ViewerNames[] = {"watch", "close_early", "click", "fail_to_show"};

    float fillRate = 1.0f; // chance that a load finds an ad
    float loadSeconds = 1.0f;
    float retrySeconds = 5.0f; // after a load that found none
    float rewardedSeconds = 15.0f;
    float interstitialSeconds = 5.0f;
    Viewer viewer = Viewer::Watch;
    float closeAfterSeconds = 1.0f;
};

// The app's ad set-up, read from content/settings/ads.json:
//
//     {
//       "appKey": "0a1b2c3d4",               9 lower-case hexadecimal characters
//       "rewardedAdUnit": "rewarded_video",  the network's ad unit ids
//       "interstitialAdUnit": "interstitial",
//       "sdkName": "simulated",              lower-case; analytics names the ad SDK with it
//       "provider": "network",               or "fake": every ad succeeds at once
//       "network": { "fillRate": 0.9, "loadSeconds": 2, "retrySeconds": 10, "rewardedSeconds": 15,
//                    "interstitialSeconds": 5, "viewer": "watch", "closeAfterSeconds": 2 }
//     }
//
// The key, the ad units and the SDK name are required; "provider" and the network's keys are optional.
struct AdMediationSettings {
    enum class Provider { Network, Fake };
    static constexpr std::string_view ProviderNames[] = {"network", "fake"};
    static constexpr std::string_view File = "settings/ads.json";

    std::string appKey;
    std::string rewardedAdUnit;
    std::string interstitialAdUnit;
    std::string sdkName;
    Provider provider = Provider::Network;
    AdNetworkSimulation network;

    static bool IsValidAppKey(std::string_view key);
    // Letters, digits, '_', '-' and '.', 1 to 64 of them.
    static bool IsValidAdUnit(std::string_view unit);
    // Lower-case letters, digits, '_', '-' and '.', 1 to 64 of them.
    static bool IsValidSdkName(std::string_view name);

    // Errors name the file and the key; a bad value keeps its default.
    static AdMediationSettings Parse(const Json& json, const std::string& file, std::vector<ContentError>& errors);
    // A missing file leaves ads unconfigured (the network then has no ads), which is not an error.
    static AdMediationSettings Load(const std::filesystem::path& file, std::vector<ContentError>& errors);
};

} // namespace holdout
