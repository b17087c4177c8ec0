/*
 * Checks how analytics reports turn into the records of two SDKs, first per report, then through
 * the scene's handler, and last as files written by a composed engine. Reports enter through the
 * IAnalytics operations or the handler, and end in the event SDK's buffer or sent list and in the
 * other SDK's recorded list. The two adapters share one event SDK, so its contents are judged
 * after both have run. Names, key order and number types are compared as text, and so is the
 * moment at which buffered events go out.
 */
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/GameComposition.h"
#include "engine/prefs/SqlitePreferenceStore.h"
#include "game/monetisation/CorvelAnalytics.h"
#include "game/monetisation/TelemetryAnalytics.h"
#include "tests/game/monetisation/MonetisationTestSupport.h"
#include "tests/support/TempFolder.h"

namespace holdout {
namespace {

using monetisationtest::AdsStage;
using nlohmann::ordered_json;

// Comparing dumped text is stricter than comparing JSON values: ordered_json keeps insertion
// order, so swapped keys differ, and 1, 1.0 and "1" give three different texts.
std::vector<std::string> Dump(const std::vector<ordered_json>& events) {
    std::vector<std::string> lines;
    for (const ordered_json& event : events) {
        lines.push_back(event.dump());
    }
    return lines;
}

// Expects one JSON document per line. A malformed or blank line makes parse throw and so fails the
// test, while a file that can't be opened gives an empty list, which the callers' comparisons then
// reject.
std::vector<ordered_json> ReadLines(const std::filesystem::path& file) {
    std::vector<ordered_json> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(ordered_json::parse(line));
    }
    return lines;
}

// What each report becomes in the two SDKs, exactly: names, parameter keys, numbers as numbers.
struct Mapping {
    const char* name;
    std::function<void(IAnalytics&)> report;
    std::vector<std::string> events; // the event-reporting SDK's events
    bool sent;                       // whether its buffer went out with them
    // Empty where the report leaves no record in this SDK, as for custom events, fails and
    // restarts.
    std::vector<std::string> gameAnalytics;
};

// The table is built once, on the first call, and each row holds the report to make along with the
// full text expected in both SDKs. A renamed key or a reordered parameter in an adapter therefore
// has to be changed here too.
const std::vector<Mapping>& Mappings() {
    // Some rows differ from their arguments. RateUs drops the show reason in the second SDK,
    // WaveStart(6, 2) carries level 6 but not wave 2, and FailLevel and Restart both become a
    // level_finish with the result "fail". The custom row expects the same event twice in the SDK
    // that both adapters write to.
    static const std::vector<Mapping> mappings = {
        {"level start",
         [](IAnalytics& a) { a.LevelStart(12, "classic", 3); },
         {R"({"event":"level_start","parameters":{"level_number":12,"level_count":3,"game_mode":"classic"}})"},
         true,
         {R"({"kind":"design","event":"level_start","fields":{"level_number":12,"level_count":3,"game_mode":"classic"}})"}},
        {"level finish",
         [](IAnalytics& a) { a.LevelFinish(12, "survive", 3, 184, "win", 1); },
         {R"({"event":"level_finish","parameters":{"level_number":12,"level_count":3,"game_mode":"survive","time":184,"result":"win","continue":1}})"},
         true,
         {R"({"kind":"design","event":"level_finish","fields":{"level_number":12,"level_count":3,"game_mode":"survive","time":184,"result":"win","continue":1}})"}},
        {"five stars",
         [](IAnalytics& a) { a.RateUs("new_player", 5); },
         {R"({"event":"rate_us","parameters":{"show_reason":"new_player","rate_result":5}})"},
         true,
         {R"({"kind":"design","event":"rate_us","fields":{"rate_result":5}})"}},
        {"ad available",
         [](IAnalytics& a) { a.AdsAvailable("rewarded", "revive", "success"); },
         {R"({"event":"video_ads_available","parameters":{"ad_type":"rewarded","placement":"revive","result":"success","connection":1}})"},
         false,
         {R"({"kind":"ad","action":"request","adType":"rewarded_video","sdk":"simulated","placement":"revive"})"}},
        {"ad started",
         [](IAnalytics& a) { a.AdsStarted("interstitial", "finish_wave", "start"); },
         {R"({"event":"video_ads_started","parameters":{"ad_type":"interstitial","placement":"finish_wave","result":"start","connection":1}})"},
         false,
         {R"({"kind":"ad","action":"show","adType":"interstitial","sdk":"simulated","placement":"finish_wave"})"}},
        {"ad canceled",
         [](IAnalytics& a) { a.AdsWatch("rewarded", "bonus_crate", "canceled"); },
         {R"({"event":"video_ads_watch","parameters":{"ad_type":"rewarded","placement":"bonus_crate","result":"canceled","connection":1}})"},
         false,
         {R"({"kind":"ad","action":"reward_received","adType":"rewarded_video","sdk":"simulated","placement":"bonus_crate"})"}},
        {"skin",
         [](IAnalytics& a) { a.BuySkin("hero", "ninja", "basic", "specific_currency"); },
         {R"({"event":"skin_unlock","parameters":{"skin_type":"hero","skin_name":"ninja","skin_rarity":"basic","unlock_type":"specific_currency"}})"},
         false,
         {R"({"kind":"design","event":"skin_unlock","fields":{"skin_type":"hero","skin_name":"ninja","skin_rarity":"basic","unlock_type":"specific_currency"}})"}},
        {"custom",
         [](IAnalytics& a) { a.CustomEvent("rewarded", "opened"); },
         {R"({"event":"rewarded_opened","parameters":{}})", R"({"event":"rewarded_opened","parameters":{}})"},
         true,
         {}},
        {"wave start",
         [](IAnalytics& a) { a.WaveStart(6, 2); },
         {R"({"event":"level_number","parameters":{"level_number":6}})"},
         true,
         {R"({"kind":"progression","status":"start","progression":"6"})"}},
        {"wave finish",
         [](IAnalytics& a) { a.WaveFinish(6, 2); },
         {R"({"event":"level_wave_finish","parameters":{"level_number":6,"level_wave":2,"result":"complete"}})"},
         true,
         {R"({"kind":"progression","status":"complete","progression":"6"})"}},
        {"fail",
         [](IAnalytics& a) { a.FailLevel(6, 75); },
         {R"({"event":"level_finish","parameters":{"level_number":6,"result":"fail","time":75}})"},
         true,
         {}},
        {"restart",
         [](IAnalytics& a) { a.Restart(6, 80); },
         {R"({"event":"level_finish","parameters":{"level_number":6,"result":"fail","time":80}})"},
         true,
         {}},
    };
    return mappings;
}

TEST(AnalyticsBackEndsTest, EachReportBecomesTheSdkEventsWithTheirExactNamesAndTypes) {
    for (const Mapping& m : Mappings()) {
        SCOPED_TRACE(m.name);
        // Fresh SDKs for each row keep events left in the buffer by one report, such as an ad
        // event, from turning up in the next.
        EventReportingSdkStandIn events;
        GameAnalyticsSdkStandIn gameAnalytics;
        // The connection is fixed as online, which is where the 1 in the expected ad events comes
        // from; the name "simulated" given to the other adapter comes back as their "sdk" field.
        CorvelAnalytics corvel(events, [] { return true; });
        TelemetryAnalytics telemetry(gameAnalytics, events, "simulated");
        m.report(corvel);
        m.report(telemetry);
        // Sent events are listed before those still waiting, which puts them in the order of
        // reporting. Joining the two makes the content check independent of whether the buffer
        // went out; that is checked on its own below.
        std::vector<ordered_json> all = events.Sent();
        all.insert(all.end(), events.Buffered().begin(), events.Buffered().end());
        EXPECT_EQ(Dump(all), m.events);
        EXPECT_EQ(events.Buffered().empty(), m.sent);
        EXPECT_EQ(Dump(gameAnalytics.Recorded()), m.gameAnalytics);
    }
}

TEST(AnalyticsBackEndsTest, AdEventsCarryTheConnectionAsANumber) {
    for (const bool online : {true, false}) {
        EventReportingSdkStandIn events;
        CorvelAnalytics corvel(events, [online] { return online; });
        corvel.AdsAvailable("rewarded", "revive", "not_available");
        // An ad event alone doesn't send the buffer, so it is found among the buffered events and
        // not the sent ones.
        const ordered_json& connection = events.Buffered().at(0)["parameters"]["connection"];
        // The type is checked apart from the value because the JSON library treats 1.0 and 1 as
        // equal, so the comparison below would let a floating-point number pass.
        EXPECT_TRUE(connection.is_number_integer());
        EXPECT_EQ(connection, online ? 1 : 0);
    }
}

TEST(AnalyticsBackEndsTest, TheHandlerReachesTheEnginesSdksWithTheConnectionAndTheAdSdkName) {
    AdsStage stage;
    stage.LoadScene();
    // The connection goes after the scene has loaded, so both the availability and the reported
    // connection must be read when asked for. That gives "not_available" and 0 in the expected
    // event.
    stage.reachability->SetReachable(false);
    stage.analytics->AdAvailable("rewarded", "revive", stage.ads->IsAvailableRV());
    // Besides adding its own event, the five-star rating sends the buffer, which is why the ad
    // event can be looked up in the sent list.
    stage.analytics->RateUs("new_player", 5);
    ASSERT_EQ(stage.events->Sent().size(), 2u) << "the rating sent the ad event with it";
    EXPECT_EQ(
        stage.events->Sent()[0].dump(),
        R"({"event":"video_ads_available","parameters":{"ad_type":"rewarded","placement":"revive","result":"not_available","connection":0}})");
    ASSERT_EQ(stage.gameAnalytics->Recorded().size(), 2u);
    EXPECT_EQ(stage.gameAnalytics->Recorded()[0]["sdk"], "simulated");
    EXPECT_EQ(stage.gameAnalytics->Recorded()[1].dump(),
              R"({"kind":"design","event":"rate_us","fields":{"rate_result":5}})");
}

TEST(AnalyticsBackEndsTest, AComposedRunWritesBothFilesInTheDataFolderInOrder) {
    test::TempFolder data;
    {
        // The engine lives in its own block because the files are read only after it is destroyed:
        // the last report is still buffered then and reaches the file during shutdown.
        Engine engine;
        std::string error;
        // Opening the preference store is the one place here where the engine is given a path in
        // the temporary folder, and the analytics files are later expected beside that database.
        engine.SetPreferences(SqlitePreferenceStore::Open(data.Path() / "prefs.sqlite", &error));
        ASSERT_TRUE(engine.HasPreferences()) << error;
        std::vector<ContentError> errors;
        AddStandardSystems(engine, StandardSettings::Load(ResolveContentFolder({}), errors));
        ASSERT_TRUE(errors.empty());
        Scene& scene = engine.LoadEmptyScene();
        GameObject& system = scene.CreateUnderConstruction("System", nullptr);
        system.AddComponent<MonoDI>();
        system.AddComponent<WaitSystem>();
        system.AddComponent<AdsSystem>();
        auto& analytics = system.AddComponent<AnalyticsHandler>();
        // All four components are in place before construction is finished, and one step runs
        // before the first report is made.
        scene.FinishConstruction({&system});
        engine.Step(1.0f / 60.0f);

        analytics.LevelStart(1, "classic", 1);
        analytics.AdAvailable("interstitial", "finish_wave", true);
        analytics.AdStarted("interstitial", "finish_wave", "start");
        analytics.AdWatch("interstitial", "finish_wave", "watched");
        // Sixty steps make one second, longer than the half second for which the handler holds
        // back an ad outcome. Without them level_finish would be written before video_ads_watch
        // and the expected order would fail.
        for (int i = 0; i < 60; ++i) {
            engine.Step(1.0f / 60.0f);
        }
        analytics.LevelFinish(1, "classic", 1, 42, "win", 0);
        // The capitals are deliberate: the handler lower-cases skin reports, so "Basic" must be
        // read back from the file as "basic".
        analytics.BuySkin("hero", "Ninja", "Basic", "specific_currency"); // still buffered at shutdown
    }
    const auto events = ReadLines(data.Path() / "analytics" / "events.jsonl");
    std::vector<std::string> names;
    for (const auto& e : events) {
        names.push_back(e["event"]);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"level_start", "video_ads_available", "video_ads_started",
                                               "video_ads_watch", "level_finish", "skin_unlock"}));
    EXPECT_EQ(events.at(3)["parameters"]["result"], "watched");
    EXPECT_EQ(events.at(5)["parameters"]["skin_rarity"], "basic");

    const auto gameAnalytics = ReadLines(data.Path() / "analytics" / "game-analytics.jsonl");
    std::vector<std::string> kinds;
    for (const auto& e : gameAnalytics) {
        // Design records are named by "event" and ad records by "action", giving for example
        // "design:level_start" and "ad:request". The progression records made from wave reports
        // have neither key, so a wave report added to this run would need a case of its own.
        kinds.push_back(e["kind"].get<std::string>() + ":" +
                        (e.contains("event") ? e["event"] : e["action"]).get<std::string>());
    }
    EXPECT_EQ(kinds, (std::vector<std::string>{"design:level_start", "ad:request", "ad:show", "ad:reward_received",
                                               "design:level_finish", "design:skin_unlock"}));
}

} // namespace
} // namespace holdout
