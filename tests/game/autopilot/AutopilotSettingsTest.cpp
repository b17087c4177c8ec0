/*
 * Checks how autopilot settings are read from JSON, once from the shipped content folder and
 * otherwise from short snippets held in the tests. A read appends its complaints to an error list
 * owned by the caller and still returns a settings object, so the tests look at both results. Bad
 * input has to yield one precise error, and the fields compared afterwards must still hold their
 * defaults. Good input has to leave the list empty and show up in the returned fields.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/GameComposition.h"
#include "engine/content/ContentError.h"
#include "game/autopilot/AutopilotSettings.h"

namespace holdout {
namespace {

// Opens no file: the path is only a label that comes back in each error, where the bad-value cases
// compare it.
AutopilotSettings Parse(const std::string& text, std::vector<ContentError>& errors) {
    return AutopilotSettings::Parse(Json::parse(text), "settings/autopilot.json", errors);
}

TEST(AutopilotSettingsTest, TheShippedFileIsValidAndComplete) {
    std::vector<ContentError> errors;
    const auto settings = AutopilotSettings::Load(ResolveContentFolder({}) / AutopilotSettings::File, errors);
    EXPECT_TRUE(errors.empty()) << FormatContentErrors(errors);
    EXPECT_FALSE(settings.consentButton.empty());
    // The same rule the 12 against 8 case below breaks; equal radii are fine.
    EXPECT_LE(settings.guardRadius, settings.homeRadius);
}

TEST(AutopilotSettingsTest, BadValuesAreReportedByFileAndKeyAndKeepTheDefault) {
    struct Case {
        std::string json;
        std::string field;
    };
    // Each snippet breaks one rule, so one error is expected. A wrong element is named by its
    // zero-based index, as in tapPoint[1] for "y", while a list of the wrong length is reported
    // under the plain key. The two radii are valid alone; their clash is reported under
    // homeRadius. A misspelt key is an error under its own spelling.
    const std::vector<Case> cases{
        {R"({"dangerRadius": -1})", "dangerRadius"},
        {R"({"dangerRadius": "far"})", "dangerRadius"},
        {R"({"surroundCount": 2.5})", "surroundCount"},
        {R"({"surroundCount": 0})", "surroundCount"},
        {R"({"tapPoint": [1]})", "tapPoint"},
        {R"({"tapPoint": [1, "y"]})", "tapPoint[1]"},
        {R"({"endScreenButtons": ["Canvas/Next", 3]})", "endScreenButtons[1]"},
        {R"({"consentButton": 5})", "consentButton"},
        {R"({"guardRadius": 12, "homeRadius": 8})", "homeRadius"},
        {R"({"retreatDistanse": 3})", "retreatDistanse"},
        {R"({"reviveAdProbability": 1.5})", "reviveAdProbability"},
        {R"({"adOfferButtons": "Hud/Ad"})", "adOfferButtons"},
        {R"({"nextButton": false})", "nextButton"},
        {R"({"retreatSenseFactor": -1})", "retreatSenseFactor"},
        {R"({"guardSideCosine": 1.5})", "guardSideCosine"},
        {R"({"goalTolerance": 0})", "goalTolerance"},
        {R"({"crossingStep": 0})", "crossingStep"},
        {R"({"arcStep": 4})", "arcStep"},
        {R"({"stuckProgress": -0.1})", "stuckProgress"},
        {R"({"detourDegrees": []})", "detourDegrees"},
        {R"({"detourDegrees": [30, 180]})", "detourDegrees[1]"},
    };
    const AutopilotSettings defaults;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        std::vector<ContentError> errors;
        const auto settings = Parse(c.json, errors);
        // Fatal on purpose, since errors[0] is read next; a failure here also ends the loop,
        // leaving later cases unrun.
        ASSERT_EQ(errors.size(), 1u) << FormatContentErrors(errors);
        EXPECT_EQ(errors[0].file, "settings/autopilot.json");
        EXPECT_EQ(errors[0].component, "AutopilotSettings");
        EXPECT_EQ(errors[0].field, c.field);
        EXPECT_EQ(settings.dangerRadius, defaults.dangerRadius);
        EXPECT_EQ(settings.surroundCount, defaults.surroundCount);
        EXPECT_EQ(settings.tapPoint, defaults.tapPoint);
        EXPECT_EQ(settings.detourDegrees, defaults.detourDegrees);
    }
}

TEST(AutopilotSettingsTest, GoodValuesAreRead) {
    std::vector<ContentError> errors;
    const auto settings =
        Parse(R"({"surroundCount": 4, "tapPoint": [10, 20], "endScreenButtons": ["A/B"], "fightRange": 7.5})", errors);
    EXPECT_TRUE(errors.empty()) << FormatContentErrors(errors);
    EXPECT_EQ(settings.surroundCount, 4);
    EXPECT_EQ(settings.tapPoint, Vec2(10, 20));
    EXPECT_EQ(settings.endScreenButtons, std::vector<std::string>{"A/B"});
    EXPECT_FLOAT_EQ(settings.fightRange, 7.5f);

    // Reuses the list from the first read, which must still be empty. The whole number 1 is
    // accepted for a probability, and is in range where 1.5 above is not.
    const auto screens =
        Parse(R"({"doubleEarnProbability": 1, "adOfferButtons": ["Hud/Heli"], "nextButton": "F/Next"})", errors);
    EXPECT_TRUE(errors.empty()) << FormatContentErrors(errors);
    EXPECT_EQ(screens.doubleEarnProbability, 1.0f);
    EXPECT_EQ(screens.adOfferButtons, std::vector<std::string>{"Hud/Heli"});
    EXPECT_EQ(screens.nextButton, "F/Next");
    EXPECT_EQ(screens.reviveAdButton, AutopilotSettings{}.reviveAdButton) << "a key left out keeps its default";
}

} // namespace
} // namespace holdout
