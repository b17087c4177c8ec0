/*
 * Checks that navigation settings are read from JSON and that each mistake is reported in a form
 * someone editing the file can act on. Parse is given text and a name to quote in messages, while
 * Load reads from disk; both return usable settings and append problems to the caller's list. A
 * rejected value leaves its field at the default, so the tests compare results with a
 * default-constructed NavigationSettings.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/nav/NavigationSettings.h"

namespace holdout {
namespace {

// Quoted at the start of error lines only; the tests that use it pass their JSON in as text.
const std::string File = "content/settings/navigation.json";

TEST(NavigationSettingsTest, ShippedSettingsLoadWithoutErrors) {
    std::vector<ContentError> errors;
    // The result is not needed here. The point is that the file shipped with the game passes the
    // same checks as the texts below.
    NavigationSettings::Load(std::string(HOLDOUT_CONTENT_DIR) + "/settings/navigation.json", errors);
    EXPECT_TRUE(errors.empty()) << FormatContentErrors(errors);
}

TEST(NavigationSettingsTest, ReadsEveryFieldAndKeepsDefaultsForTheRest) {
    std::vector<ContentError> errors;
    // Leaves out cellHeight on purpose, to show that a missing field is no error and keeps its
    // default. Whole numbers such as "agentHeight": 2 are accepted for fractional fields, though
    // not the other way round, as the Fraction case below shows.
    const auto s = NavigationSettings::Parse(File, R"({"cellSize": 0.3, "tileSize": 32, "agentRadius": 0.6,
        "agentHeight": 2, "agentMaxClimb": 0.5, "agentMaxSlope": 40, "maxAgents": 64, "maxObstacles": 16,
        "snapDistance": 3, "snapHeight": 1, "crowdNeighbourRadii": 4, "crowdNeighbourRangeMin": 1,
        "crowdPathOptimizationRadii": 10, "crowdPathOptimizationRangeMin": 2, "crowdSeparationWeight": 1.5,
        "crowdShortcutStagger": 8, "crowdMaxAgentRadius": 1.5, "crowdAvoidanceLowDivisions": 6,
        "crowdAvoidanceLowRings": 1, "crowdAvoidanceLowDepth": 2, "crowdAvoidanceMediumDivisions": 7,
        "crowdAvoidanceMediumRings": 3, "crowdAvoidanceMediumDepth": 3, "crowdAvoidanceHighDivisions": 9,
        "crowdAvoidanceHighRings": 4, "crowdAvoidanceHighDepth": 4, "crowdAvoidanceVelocityBias": 0.25})",
                                             errors);
    EXPECT_TRUE(errors.empty()) << FormatContentErrors(errors);
    EXPECT_FLOAT_EQ(s.cellSize, 0.3f);
    EXPECT_FLOAT_EQ(s.cellHeight, NavigationSettings{}.cellHeight);
    EXPECT_EQ(s.tileSize, 32);
    EXPECT_FLOAT_EQ(s.agentRadius, 0.6f);
    EXPECT_FLOAT_EQ(s.agentHeight, 2.0f);
    EXPECT_FLOAT_EQ(s.agentMaxClimb, 0.5f);
    EXPECT_FLOAT_EQ(s.agentMaxSlope, 40.0f);
    EXPECT_EQ(s.maxAgents, 64);
    EXPECT_EQ(s.maxObstacles, 16);
    EXPECT_FLOAT_EQ(s.snapDistance, 3.0f);
    EXPECT_FLOAT_EQ(s.snapHeight, 1.0f);
    EXPECT_FLOAT_EQ(s.crowdNeighbourRadii, 4.0f);
    EXPECT_FLOAT_EQ(s.crowdNeighbourRangeMin, 1.0f);
    EXPECT_FLOAT_EQ(s.crowdPathOptimizationRadii, 10.0f);
    EXPECT_FLOAT_EQ(s.crowdPathOptimizationRangeMin, 2.0f);
    EXPECT_FLOAT_EQ(s.crowdSeparationWeight, 1.5f);
    EXPECT_EQ(s.crowdShortcutStagger, 8);
    EXPECT_FLOAT_EQ(s.crowdMaxAgentRadius, 1.5f);
    // The three levels have different numbers of divisions, 6, 7 and 9, so a value stored under
    // the wrong level is noticed.
    EXPECT_EQ(s.crowdAvoidanceLowDivisions, 6);
    EXPECT_EQ(s.crowdAvoidanceLowRings, 1);
    EXPECT_EQ(s.crowdAvoidanceLowDepth, 2);
    EXPECT_EQ(s.crowdAvoidanceMediumDivisions, 7);
    EXPECT_EQ(s.crowdAvoidanceMediumRings, 3);
    EXPECT_EQ(s.crowdAvoidanceMediumDepth, 3);
    // The ring and depth values of 4 are read without complaint, and 5 rings are refused below, so
    // the upper end of that range is itself allowed.
    EXPECT_EQ(s.crowdAvoidanceHighDivisions, 9);
    EXPECT_EQ(s.crowdAvoidanceHighRings, 4);
    EXPECT_EQ(s.crowdAvoidanceHighDepth, 4);
    EXPECT_FLOAT_EQ(s.crowdAvoidanceVelocityBias, 0.25f);
}

// One faulty text and the line it must produce. Each text holds a single mistake, because the test
// expects exactly one error.
struct BadSettings {
    const char* name;
    const char* text;
    const char* expected; // the whole error line
};

class NavigationSettingsErrorTest : public ::testing::TestWithParam<BadSettings> {};

TEST_P(NavigationSettingsErrorTest, NamesTheFileAndTheFieldAndKeepsTheDefault) {
    std::vector<ContentError> errors;
    const auto s = NavigationSettings::Parse(File, GetParam().text, errors);
    // An assertion that ends the test, because the next line indexes the list and must not run on
    // an empty one.
    ASSERT_EQ(errors.size(), 1u) << FormatContentErrors(errors);
    EXPECT_EQ(errors[0].ToString(), GetParam().expected);
    const NavigationSettings defaults;
    // Exact comparison is right here, as untouched defaults are copies of the same constants. For
    // cases about other fields these lines show that one bad entry does not disturb its
    // neighbours.
    EXPECT_EQ(s.cellSize, defaults.cellSize);
    EXPECT_EQ(s.tileSize, defaults.tileSize);
    EXPECT_EQ(s.agentRadius, defaults.agentRadius);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NavigationSettingsErrorTest,
    ::testing::Values(
        BadSettings{"NotANumber", R"({"cellSize": "fine"})",
                    R"(content/settings/navigation.json: field 'cellSize': expected a number, got "fine")"},
        BadSettings{"Fraction", R"({"tileSize": 40.5})",
                    "content/settings/navigation.json: field 'tileSize': expected a whole number, got 40.5"},
        BadSettings{"OutOfRange", R"({"agentRadius": -0.5})",
                    "content/settings/navigation.json: field 'agentRadius': -0.5 is outside 0..10"},
        BadSettings{"TileTooBig", R"({"tileSize": 300})",
                    "content/settings/navigation.json: field 'tileSize': 300 is outside 8..255"},
        BadSettings{"NoShortcutLooks", R"({"crowdShortcutStagger": 0})",
                    "content/settings/navigation.json: field 'crowdShortcutStagger': 0 is outside 1..64"},
        BadSettings{"MoreRingsThanTheSearchHolds", R"({"crowdAvoidanceHighRings": 5})",
                    "content/settings/navigation.json: field 'crowdAvoidanceHighRings': 5 is outside 1..4"},
        BadSettings{"BiasAboveOne", R"({"crowdAvoidanceVelocityBias": 1.5})",
                    "content/settings/navigation.json: field 'crowdAvoidanceVelocityBias': 1.5 is outside 0..1"},
        BadSettings{"Misspelt", R"({"agentRadus": 0.5})",
                    "content/settings/navigation.json: field 'agentRadus': no such setting"},
        BadSettings{"NotAnObject", "[0.2]",
                    "content/settings/navigation.json: expected an object of settings, got [0.2]"},
        BadSettings{"Syntax", "{\"cellSize\": 0.2,\n}",
                    "content/settings/navigation.json: line 2, column 1: syntax error while parsing object key - "
                    "unexpected '}'; expected string literal"}),
    [](const ::testing::TestParamInfo<BadSettings>& p) { return p.param.name; });

TEST(NavigationSettingsTest, MissingFileIsAnErrorNamingIt) {
    std::vector<ContentError> errors;
    // An unreadable file is reported through the same list as bad content and still gives back
    // defaults, so callers have one way to check for trouble.
    const auto s = NavigationSettings::Load("/nonexistent/settings/navigation.json", errors);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].ToString(), "/nonexistent/settings/navigation.json: cannot be read");
    EXPECT_EQ(s.cellSize, NavigationSettings{}.cellSize);
}

} // namespace
} // namespace holdout
