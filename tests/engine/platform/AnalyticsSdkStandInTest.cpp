/*
 * Checks what the analytics classes write as JSON lines into a data folder, and what the
 * attribution class lets into the log. Event reporting holds its events back until SendEventBuffer
 * or its destructor sends them, while game analytics writes each one as it comes; both also keep a
 * record in memory that the tests compare with the file. The temporary folder is declared before
 * the object that writes into it, so it is still there when a destructor sends the last events.
 */
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/platform/AttributionSdkStandIn.h"
#include "engine/platform/EventReportingSdkStandIn.h"
#include "engine/platform/GameAnalyticsSdkStandIn.h"
#include "engine/platform/JsonLinesFile.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

namespace holdout {
namespace {

using nlohmann::ordered_json;

// Every line of a JSON-lines file, parsed; a line that is not one JSON object fails the test.
std::vector<ordered_json> ReadLines(const std::filesystem::path& file) {
    // A file that does not exist gives an empty list, since the stream fails on its first read.
    // Callers can therefore ask before anything has been written.
    std::vector<ordered_json> lines;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        // Text that is not JSON, a blank line included, makes parse throw and ends the test; valid
        // JSON of another kind is caught by the check below.
        lines.push_back(ordered_json::parse(line));
        EXPECT_TRUE(lines.back().is_object()) << line;
    }
    return lines;
}

TEST(AnalyticsSdkStandInTest, ReportedEventsReachTheFileOnlyWhenTheBufferIsSent) {
    test::TempFolder data;
    const auto file = data.Path() / EventReportingSdkStandIn::FileName;
    EventReportingSdkStandIn sdk(data.Path());
    sdk.ReportEvent("video_ads_available",
                    {{"ad_type", std::string("rewarded")}, {"placement", std::string("revive")}, {"connection", 1}});
    sdk.ReportEvent("video_ads_started", {{"ad_type", std::string("rewarded")}});
    EXPECT_EQ(sdk.Buffered().size(), 2u);
    EXPECT_TRUE(ReadLines(file).empty()) << "nothing goes out before the send";

    sdk.ReportEvent("level_start", {{"level_number", 3}, {"level_count", 1}, {"game_mode", std::string("classic")}});
    sdk.SendEventBuffer();
    EXPECT_TRUE(sdk.Buffered().empty());
    const auto lines = ReadLines(file);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines, sdk.Sent()) << "the file holds what the record holds";
    // The ordered JSON type keeps keys in the order they were added, so comparing the dumped text
    // pins that order as well as the values.
    EXPECT_EQ(
        lines[0].dump(),
        R"({"event":"video_ads_available","parameters":{"ad_type":"rewarded","placement":"revive","connection":1}})");
    EXPECT_EQ(lines[1]["event"], "video_ads_started");
    EXPECT_EQ(lines[2]["event"], "level_start");
    // The types must survive the trip: 3 has to come back as a number and not as "3".
    EXPECT_TRUE(lines[2]["parameters"]["level_number"].is_number_integer());
    EXPECT_TRUE(lines[2]["parameters"]["game_mode"].is_string());

    sdk.SendEventBuffer();
    EXPECT_EQ(ReadLines(file).size(), 3u) << "an empty send writes nothing";
}

TEST(AnalyticsSdkStandInTest, WhatIsStillBufferedAtShutdownIsSentAndLaterRunsAppend) {
    test::TempFolder data;
    const auto file = data.Path() / EventReportingSdkStandIn::FileName;
    {
        // Leaving this block destroys the object, and that is what sends the skin_unlock event
        // still waiting in its buffer.
        EventReportingSdkStandIn sdk(data.Path());
        sdk.ReportEvent("level_start", {{"level_number", 1}});
        sdk.SendEventBuffer();
        sdk.ReportEvent("skin_unlock", {{"skin_name", std::string("ninja")}});
    }
    {
        // A second object on the same folder acts as the next run. It must add its one line to the
        // two already there, not start the file anew.
        EventReportingSdkStandIn sdk(data.Path());
        sdk.ReportEvent("rate_us", {{"rate_result", 5}});
    }
    const auto lines = ReadLines(file);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["event"], "level_start");
    EXPECT_EQ(lines[1]["event"], "skin_unlock");
    EXPECT_EQ(lines[2]["event"], "rate_us");
}

TEST(AnalyticsSdkStandInTest, GameAnalyticsEventsAreWrittenAtOnceInOrder) {
    test::TempFolder data;
    using Sdk = GameAnalyticsSdkStandIn;
    Sdk sdk(data.Path());
    sdk.NewDesignEvent("rate_us", {{"rate_result", 5}});
    sdk.NewProgressionEvent(Sdk::ProgressionStatus::Start, "3");
    sdk.NewAdEvent(Sdk::AdAction::Show, Sdk::AdType::RewardedVideo, "simulated", "revive");
    sdk.NewAdEvent(Sdk::AdAction::RewardReceived, Sdk::AdType::Interstitial, "simulated", "finish_wave");
    sdk.NewProgressionEvent(Sdk::ProgressionStatus::Complete, "3");
    // Read while the object is still alive and without any send call, so the lines must have been
    // written by the event calls themselves.
    const auto lines = ReadLines(data.Path() / Sdk::FileName);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines, sdk.Recorded());
    EXPECT_EQ(lines[0].dump(), R"({"kind":"design","event":"rate_us","fields":{"rate_result":5}})");
    // Enum values are written as lower-case words, with an underscore between parts: RewardedVideo
    // becomes rewarded_video.
    EXPECT_EQ(lines[1].dump(), R"({"kind":"progression","status":"start","progression":"3"})");
    EXPECT_EQ(lines[2].dump(),
              R"({"kind":"ad","action":"show","adType":"rewarded_video","sdk":"simulated","placement":"revive"})");
    EXPECT_EQ(lines[3]["action"], "reward_received");
    EXPECT_EQ(lines[3]["adType"], "interstitial");
    EXPECT_EQ(lines[4]["status"], "complete");
}

TEST(AnalyticsSdkStandInTest, WithoutADataFolderEventsAreOnlyRecorded) {
    EventReportingSdkStandIn events;
    GameAnalyticsSdkStandIn gameAnalytics;
    events.ReportEvent("level_start");
    events.SendEventBuffer();
    gameAnalytics.NewDesignEvent("level_start");
    EXPECT_FALSE(events.File().IsEnabled());
    // Sending still moves the event from the buffer to the record, though there is no file to take
    // it.
    EXPECT_EQ(events.Sent().size(), 1u);
    EXPECT_EQ(gameAnalytics.Recorded().size(), 1u);
}

TEST(AnalyticsSdkStandInTest, AFileThatCannotBeWrittenIsReportedOnceAndNeverThrows) {
    test::TempFolder data;
    // A file where the folder should be.
    std::ofstream(data.Path() / "analytics") << "not a folder";
    // The capture starts before the object is made, so a warning from its constructor would be
    // counted too.
    testing::LogCapture log;
    EventReportingSdkStandIn sdk(data.Path());
    for (int i = 0; i < 3; ++i) {
        sdk.ReportEvent("level_start");
        EXPECT_NO_THROW(sdk.SendEventBuffer());
    }
    EXPECT_EQ(sdk.Sent().size(), 3u) << "the record still has them";
    int warnings = 0;
    for (const std::string& line : log.Lines()) {
        // A find result of 0 means that the line begins with this text, so a line that only quotes
        // it further on adds nothing.
        warnings += line.find("warning: analytics: cannot write") == 0 ? 1 : 0;
    }
    EXPECT_EQ(warnings, 1);
}

TEST(AnalyticsSdkStandInTest, AttributionConnectsWithTheKeyButNeverLogsItInClear) {
    const std::string key = "HOLDOUT0DEV0ATTRIBUTION0KEY00001";
    testing::LogCapture log;
    AttributionSdkStandIn sdk(key);
    sdk.Connect();
    // The counter follows the calls, not the state: a second connect while connected still raises
    // it to 2.
    sdk.Connect();
    EXPECT_TRUE(sdk.IsConnected());
    EXPECT_EQ(sdk.ConnectCount(), 2);
    EXPECT_FALSE(log.Contains(key));
    // Looks for the first eight characters alone, as a log line could show part of the key without
    // holding all of it.
    EXPECT_FALSE(log.Contains(key.substr(0, 8)));
    EXPECT_TRUE(log.Contains("info: attribution sdk: connect with API key " + sdk.MaskedKey()));
    // The key has 32 characters: 28 are starred and the last four stay readable.
    EXPECT_EQ(sdk.MaskedKey(), std::string(28, '*') + "0001");

    AttributionSdkStandIn unconfigured;
    unconfigured.Connect();
    EXPECT_FALSE(unconfigured.IsConnected());
    EXPECT_TRUE(log.Contains("warning: attribution sdk: no API key configured"));
}

// The end of a key shows from 16 characters on: 15 characters give 15 stars, and 16 give 12 stars
// and the last four. The mask is as long as the key, and an empty key gives an empty mask.
TEST(AnalyticsSdkStandInTest, MaskingHidesAllButTheEndOfLongKeysAndAllOfShortOnes) {
    const struct {
        const char* key;
        const char* masked;
    } cases[] = {
        {"", ""}, {"ABCD", "****"}, {"ABCDEFGHIJKLMNO", "***************"}, {"ABCDEFGHIJKLMNOP", "************MNOP"}};
    for (const auto& c : cases) {
        EXPECT_EQ(AttributionSdkStandIn::Mask(c.key), c.masked) << c.key;
    }
}

} // namespace
} // namespace holdout
