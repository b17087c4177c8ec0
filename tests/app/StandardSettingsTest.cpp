/*
 * Checks how ad, analytics and device settings are parsed from JSON, first from inline text and at
 * the end from whole content folders. The parsers return a settings value and append problems to a
 * caller's error list, so the tests look at both: what was kept, and which file, key and message
 * was reported. Rejected input must not survive in the result. Where one list serves two calls,
 * the later checks count on the first call having added nothing.
 */
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/GameComposition.h"
#include "engine/content/ContentError.h"
#include "engine/platform/AdMediationSettings.h"
#include "engine/platform/AnalyticsSettings.h"
#include "engine/platform/DeviceSettings.h"

namespace holdout {
namespace {

Json Parse(const std::string& text) {
    return Json::parse(text);
}

// The numbers in the network block all differ, so a value read from the wrong key shows up in the
// test that reads them back. The failure cases start from this text too, which must therefore
// parse without errors.
const char* GoodAds = R"({"appKey": "5f3a9c0e1", "rewardedAdUnit": "rv_main", "interstitialAdUnit": "inter-1.a",
    "sdkName": "simulated", "provider": "fake",
    "network": {"fillRate": 0.25, "loadSeconds": 3, "retrySeconds": 7, "rewardedSeconds": 20,
                "interstitialSeconds": 4, "viewer": "close_early", "closeAfterSeconds": 1.5}})";

TEST(PlatformSettingsTest, AdSettingsReadEveryKey) {
    std::vector<ContentError> errors;
    const auto settings = AdMediationSettings::Parse(Parse(GoodAds), "content/settings/ads.json", errors);
    EXPECT_TRUE(errors.empty()) << FormatContentErrors(errors);
    EXPECT_EQ(settings.appKey, "5f3a9c0e1");
    EXPECT_EQ(settings.rewardedAdUnit, "rv_main");
    EXPECT_EQ(settings.interstitialAdUnit, "inter-1.a");
    EXPECT_EQ(settings.sdkName, "simulated");
    EXPECT_EQ(settings.provider, AdMediationSettings::Provider::Fake);
    EXPECT_FLOAT_EQ(settings.network.fillRate, 0.25f);
    EXPECT_FLOAT_EQ(settings.network.loadSeconds, 3.0f);
    EXPECT_FLOAT_EQ(settings.network.retrySeconds, 7.0f);
    EXPECT_FLOAT_EQ(settings.network.rewardedSeconds, 20.0f);
    EXPECT_FLOAT_EQ(settings.network.interstitialSeconds, 4.0f);
    EXPECT_EQ(settings.network.viewer, AdNetworkSimulation::Viewer::CloseEarly);
    EXPECT_FLOAT_EQ(settings.network.closeAfterSeconds, 1.5f);
}

// Each case spoils one thing in the good settings and expects exactly one error, which shows that
// a bad value doesn't set off further reports about its neighbours.
TEST(PlatformSettingsTest, BadAdSettingsAreReportedByFileAndKeyAndNeverKept) {
    const struct {
        const char* change; // replaces the good file's key of the same name
        const char* field;
        const char* message;
    } cases[] = {
        {R"("appKey": "5F3A9C0E1")", "appKey", "9 lower-case hexadecimal"},
        {R"("appKey": "5f3a9c0e")", "appKey", "9 lower-case hexadecimal"},
        {R"("appKey": 513)", "appKey", "expected a text"},
        {R"("rewardedAdUnit": "rv main")", "rewardedAdUnit", "ad unit id"},
        {R"("interstitialAdUnit": "")", "interstitialAdUnit", "ad unit id"},
        {R"("sdkName": "Simulated")", "sdkName", "lower-case"},
        {R"("provider": "random")", "provider", "\"network\", \"fake\""},
        {R"("network": {"fillRate": 1.5})", "network.fillRate", "outside 0 to 1"},
        {R"("network": {"loadSeconds": -1})", "network.loadSeconds", "outside"},
        {R"("network": {"viewer": "sleep"})", "network.viewer", "\"watch\", \"close_early\", \"click\""},
        {R"("network": {"fillrate": 1})", "network.fillrate", "unknown setting"},
        {R"("network": 3)", "network", "expected an object"},
        {R"("adKey": "x")", "adKey", "unknown setting"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        Json json = Parse(GoodAds);
        const Json change = Parse(std::string("{") + c.change + "}");
        for (const auto& [key, value] : change.items()) {
            // Replaces the whole top-level value without merging. A case with {"fillRate": 1.5}
            // thus drops the other six network keys, and the single expected error also proves
            // that those may be left out. The adKey case has no counterpart in the good text, so
            // it adds a key.
            json[key] = value;
        }
        std::vector<ContentError> errors;
        const auto settings = AdMediationSettings::Parse(json, "content/settings/ads.json", errors);
        // Stops the test here on a wrong count, because the lines below read errors[0].
        ASSERT_EQ(errors.size(), 1u) << FormatContentErrors(errors);
        EXPECT_EQ(errors[0].file, "content/settings/ads.json");
        EXPECT_EQ(errors[0].field, c.field);
        EXPECT_NE(errors[0].message.find(c.message), std::string::npos) << errors[0].message;
        // Either outcome is fine, since most cases damage some other key and leave this one valid;
        // what may not come back is a malformed value.
        EXPECT_TRUE(settings.appKey.empty() || AdMediationSettings::IsValidAppKey(settings.appKey));
        EXPECT_TRUE(settings.sdkName.empty() || AdMediationSettings::IsValidSdkName(settings.sdkName));
    }
}

TEST(PlatformSettingsTest, TheKeyTheUnitsAndTheSdkNameAreRequired) {
    std::vector<ContentError> errors;
    AdMediationSettings::Parse(Parse(R"({"provider": "network"})"), "ads.json", errors);
    std::vector<std::string> fields;
    for (const ContentError& e : errors) {
        fields.push_back(e.field);
        EXPECT_EQ(e.message, "is required");
    }
    // Compares order as well as content, so the parser has to report missing keys in this
    // sequence. The absent network block isn't in the list: it is optional.
    EXPECT_EQ(fields, (std::vector<std::string>{"appKey", "rewardedAdUnit", "interstitialAdUnit", "sdkName"}));
}

// The rejected keys cover lower case, 31 and 33 characters, dashes at the right length of 32, and
// an empty text.
TEST(PlatformSettingsTest, TheAttributionKeyIsThirtyTwoUpperCaseLettersAndDigitsAndErrorsNeverShowIt) {
    const struct {
        const char* key;
        bool valid;
    } cases[] = {
        {"HOLDOUT0DEV0ATTRIBUTION0KEY00001", true},  {"holdout0dev0attribution0key00001", false},
        {"HOLDOUT0DEV0ATTRIBUTION0KEY0000", false},  {"HOLDOUT0DEV0ATTRIBUTION0KEY000012", false},
        {"HOLDOUT-DEV-ATTRIBUTION-KEY00001", false}, {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        std::vector<ContentError> errors;
        Json json = Json::object();
        json["attributionApiKey"] = c.key;
        const auto settings = AnalyticsSettings::Parse(json, "analytics.json", errors);
        EXPECT_EQ(errors.empty(), c.valid);
        // A rejected key comes back as an empty text, not as the value that was given.
        EXPECT_EQ(settings.attributionApiKey, c.valid ? c.key : "");
        for (const ContentError& e : errors) {
            EXPECT_EQ(e.field, "attributionApiKey");
            // An empty text is found at position 0 of any string, so the search below would fail
            // for the empty key without this guard.
            if (*c.key != '\0') {
                EXPECT_EQ(e.ToString().find(c.key), std::string::npos) << e.ToString();
            }
        }
    }
}

TEST(PlatformSettingsTest, ReachabilityIsASetting) {
    std::vector<ContentError> errors;
    EXPECT_FALSE(
        DeviceSettings::Parse(Parse(R"({"internetReachable": false})"), "device.json", errors).internetReachable);
    EXPECT_TRUE(errors.empty());
    // A text in place of a boolean is an error, and the setting comes out as true, not as a
    // reading of the word. The list is shared with the call above, so the count of one below
    // covers both.
    EXPECT_TRUE(
        DeviceSettings::Parse(Parse(R"({"internetReachable": "no"})"), "device.json", errors).internetReachable);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].field, "internetReachable");
}

TEST(PlatformSettingsTest, TheShippedSettingsLoadCleanAndTheBadOnesAreCaught) {
    std::vector<ContentError> errors;
    const auto shipped = StandardSettings::Load(ResolveContentFolder({}), errors);
    EXPECT_TRUE(errors.empty()) << FormatContentErrors(errors);
    EXPECT_TRUE(AdMediationSettings::IsValidAppKey(shipped.ads.appKey));
    EXPECT_FALSE(shipped.ads.sdkName.empty());
    EXPECT_EQ(shipped.analytics.attributionApiKey.size(), 32u);

    // Appends to the same list, which the check above expects to be empty, so what the lookups
    // find comes from this folder.
    const auto bad = StandardSettings::Load(std::string(HOLDOUT_TEST_DATA_DIR) + "/bad-content", errors);
    // Matches the file by part of its path, because the folder may precede the name, but the field
    // exactly. Other errors from the folder don't disturb the result.
    const auto has = [&](const std::string& file, const std::string& field) {
        return std::any_of(errors.begin(), errors.end(), [&](const ContentError& e) {
            return e.file.find(file) != std::string::npos && e.field == field;
        });
    };
    EXPECT_TRUE(has("ads.json", "appKey"));
    EXPECT_TRUE(has("analytics.json", "attributionApiKey"));
    EXPECT_TRUE(bad.ads.appKey.empty());
}

} // namespace
} // namespace holdout
