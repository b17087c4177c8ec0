/*
 * Checks how physics settings are read from JSON text and from disk. Problems are appended to an
 * error list the caller passes in, while the returned settings stay usable, with defaults standing
 * in for rejected values. The tests cover a good document, one full of mistakes, and the file
 * cases: missing, shipped and malformed.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/content/ContentJson.h"
#include "engine/physics/PhysicsSettings.h"

namespace holdout {
namespace {

PhysicsSettings Parse(const std::string& text, std::vector<ContentError>& errors) {
    return PhysicsSettings::Parse(Json::parse(text), "content/settings/physics.json", errors);
}

TEST(PhysicsSettingsTest, ReadsGravityNamedLayersAndTheIgnoredPairs) {
    std::vector<ContentError> errors;
    // Ignored pairs may mix forms: the first is given by layer names, the second by number, and a
    // layer may be paired with itself.
    const auto settings = Parse(R"({"gravity": [0, -20, 1], "layers": {"Default": 0, "Enemy": 9, "Pickup": 10},
        "ignoreCollisions": [["Enemy", "Pickup"], [10, 10]], "queryCellSize": 2.5, "queryGridCells": 32,
        "solverIterations": 4})",
                                errors);
    EXPECT_TRUE(errors.empty()) << FormatContentErrors(errors);
    EXPECT_EQ(settings.gravity, Vec3(0.0f, -20.0f, 1.0f));
    EXPECT_EQ(settings.LayerNamed("Enemy"), 9);
    EXPECT_EQ(settings.LayerNamed("Nobody"), -1);
    // An unknown name adds no bit to the mask, although LayerNamed gives -1 for it.
    EXPECT_EQ(settings.MaskOf({"Enemy", "Pickup", "Nobody"}), LayerBit(9) | LayerBit(10));
    EXPECT_FALSE(settings.LayersCollide(9, 10));
    EXPECT_FALSE(settings.LayersCollide(10, 9)) << "the matrix is symmetric";
    EXPECT_FALSE(settings.LayersCollide(10, 10));
    EXPECT_TRUE(settings.LayersCollide(9, 9));
    EXPECT_TRUE(settings.LayersCollide(0, 10));
    EXPECT_FLOAT_EQ(settings.queryCellSize, 2.5f);
    EXPECT_EQ(settings.queryGridCells, 32);
    EXPECT_EQ(settings.solverIterations, 4);
}

TEST(PhysicsSettingsTest, EveryMistakeIsReportedWithItsKeyAndTheRestStillApplies) {
    std::vector<ContentError> errors;
    // Enemy's 40 is rejected, so the name stays unknown and the pair using it fails too. B repeats
    // A's number, and A keeps it. Layer 32 lies just past the last one, 31.
    const auto settings = Parse(R"({"gravity": [0, "down", 0], "layers": {"Enemy": 40, "A": 3, "B": 3},
        "ignoreCollisions": [["Enemy", 0], ["A", 32], [1]], "queryCellSize": 0, "solverIterations": 0, "speed": 3})",
                                errors);
    std::vector<std::string> fields;
    for (const auto& e : errors) {
        EXPECT_EQ(e.file, "content/settings/physics.json");
        fields.push_back(e.field);
    }
    // The order counts: layer errors come before gravity, although gravity stands first in the
    // text.
    EXPECT_EQ(fields, (std::vector<std::string>{"layers.Enemy", "layers.B", "gravity[1]", "ignoreCollisions[0][0]",
                                                "ignoreCollisions[1][1]", "ignoreCollisions[2]", "queryCellSize",
                                                "solverIterations", "speed"}));
    EXPECT_EQ(settings.gravity, Vec3(0.0f, -9.81f, 0.0f));
    EXPECT_EQ(settings.LayerNamed("A"), 3);
    EXPECT_FLOAT_EQ(settings.queryCellSize, 4.0f);
    EXPECT_EQ(settings.solverIterations, 6);
}

TEST(PhysicsSettingsTest, AMissingFileGivesTheDefaultsAndTheShippedFileIsValid) {
    std::vector<ContentError> errors;
    const auto defaults = PhysicsSettings::Load("/nonexistent/physics.json", errors);
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(defaults.gravity, Vec3(0.0f, -9.81f, 0.0f));
    EXPECT_TRUE(defaults.LayersCollide(0, 31));

    const char* dir = std::getenv("HOLDOUT_CONTENT_DIR");
    const std::filesystem::path shipped =
        std::filesystem::path(dir ? dir : HOLDOUT_CONTENT_DIR) / PhysicsSettings::File;
    // Needed because loading a missing file reports no error, so a wrong directory would otherwise
    // pass the check below.
    ASSERT_TRUE(std::filesystem::exists(shipped)) << shipped;
    PhysicsSettings::Load(shipped, errors);
    EXPECT_TRUE(errors.empty()) << FormatContentErrors(errors);

    const auto broken = std::filesystem::temp_directory_path() / "holdout-physics-settings-test.json";
    std::ofstream(broken) << "{\"gravity\": [0, -9.81, 0],\n \"layers\": }";
    PhysicsSettings::Load(broken, errors);
    // Removed before the assertions, since a failing ASSERT leaves the test at once.
    std::filesystem::remove(broken);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].message.find("line 2"), std::string::npos) << errors[0].message;
}

} // namespace
} // namespace holdout
