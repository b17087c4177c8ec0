/*
 * Loads small scenes from memory, each with a single mistake in a defence or house component, and
 * checks that the loader returns exactly one error pointing at the right object and field. The
 * mistakes cover missing, out-of-range, wrongly ordered and unknown values. One GameComposition
 * supplies the component and asset registries for all cases, while each case loads into its own
 * ContentDatabase.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/GameComposition.h"
#include "engine/content/ContentError.h"
#include "tests/engine/content/SceneFixture.h"

namespace holdout {
namespace {

// A defence written with one mistake: the loader names the object and the field it is in.
struct MistakeCase {
    const char* name;
    const char* components; // of object "fence", which has children "low" and "high"
    const char* field;
};

class DefenceContentErrorsTest : public ::testing::TestWithParam<MistakeCase> {
protected:
    // Built on first use and then shared by the cases, so the registries are set up once.
    static GameComposition& Game() {
        static GameComposition game;
        return game;
    }
};

TEST_P(DefenceContentErrorsTest, NamesTheObjectAndTheField) {
    // The case's text is pasted in after the BoxCollider and its comma, so it must be a complete
    // JSON component object and can't be empty.
    const std::string scene = std::string(R"({"name": "T", "objects": [
        {"id": "fence", "name": "Fence", "components": [{"type": "BoxCollider"}, )") +
                              GetParam().components + R"(],
         "children": [{"id": "low", "name": "Low"}, {"id": "high", "name": "High"}]}]})";
    ContentDatabase content;
    const auto errors = content.LoadFromMemory(testing::MemoryContent(scene), Game().components, Game().assets);
    // A second error would mean that one mistake is reported twice or that the surrounding scene
    // is faulty. ASSERT stops here because errors[0] is read next.
    ASSERT_EQ(errors.size(), 1u) << FormatContentErrors(errors);
    EXPECT_EQ(errors[0].object, "fence");
    EXPECT_EQ(errors[0].field, GetParam().field) << errors[0].ToString();
}

// Thresholds are fractions that must rise through the list: with 0.8 before 0.2, the later entry
// is the one reported, hence index 1.
INSTANTIATE_TEST_SUITE_P(
    Mistakes, DefenceContentErrorsTest,
    ::testing::Values(
        MistakeCase{"StagesOutOfOrder",
                    R"({"type": "ConstructableObject", "fields": {"_maxHealth": 100, "_stages": [
                        {"_stageObject": "high", "_healthProcent": 0.8},
                        {"_stageObject": "low", "_healthProcent": 0.2}]}})",
                    "_stages[1]._healthProcent"},
        MistakeCase{"ThresholdAboveOne",
                    R"({"type": "ConstructableObject", "fields": {"_maxHealth": 100, "_stages": [
                        {"_stageObject": "low", "_healthProcent": 1.5}]}})",
                    "_stages[0]._healthProcent"},
        MistakeCase{"NoMaxHealth", R"({"type": "ConstructableObject", "fields": {}})", "_maxHealth"},
        MistakeCase{"ZeroMaxHealth", R"({"type": "ConstructableObject", "fields": {"_maxHealth": 0}})", "_maxHealth"},
        MistakeCase{"UnknownType", R"({"type": "ConstructableObject", "fields": {"_maxHealth": 1, "Type": "Wall"}})",
                    "Type"},
        MistakeCase{"UnknownKey",
                    R"({"type": "ConstructableObject", "fields": {"_maxHealth": 1, "_repairKey": "Enter"}})",
                    "_repairKey"},
        MistakeCase{"HouseWithoutHealth", R"({"type": "House", "fields": {}})", "_health"},
        MistakeCase{"HouseUnknownKey", R"({"type": "House", "fields": {"_health": 10, "_damageKey": "t"}})",
                    "_damageKey"}),
    [](const ::testing::TestParamInfo<MistakeCase>& p) { return p.param.name; });

} // namespace
} // namespace holdout
