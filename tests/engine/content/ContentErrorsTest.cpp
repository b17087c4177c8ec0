/*
 * Feeds broken scenes, templates and asset files to ContentDatabase::LoadFromMemory and checks the
 * errors that come back. The tests run from single field values, through objects and components,
 * up to whole files, template cycles and JSON syntax. The fixture registers the test types once
 * per test, and its helpers wrap a fragment of JSON in an otherwise valid scene, so that the
 * fragment is the only source of errors. Expectations look at where an error points (file, object,
 * component, field) as well as at its wording.
 */
#include <gtest/gtest.h>

#include "tests/engine/content/ContentTestTypes.h"
#include "tests/engine/content/SceneFixture.h"

namespace holdout {
namespace {

using testing::MemoryContent;

// The expected path does not follow the scene's own name: the scenes below are called "T", or have
// no name, and are still reported under it.
const char* const SceneFile = "content/scenes/Test.json";
const char* const Enemy = R"({"name": "Enemy", "object": {"name": "Enemy"}})";
// Two assets of different types, so a reference can fail either because the id is unknown or
// because it belongs to the wrong type.
const char* const Assets = R"({"assets": [
    {"type": "WaveConfig", "id": "wave.one"},
    {"type": "OtherConfig", "id": "other.one"}]})";

class ContentErrorsTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so the registries start empty and these names
    // are registered once in each.
    ContentErrorsTest() {
        testing::RegisterTestComponents(_components);
        testing::RegisterTestAssets(_assets);
    }

    std::vector<ContentError> Load(const std::string& scene, std::vector<std::string> templates = {Enemy},
                                   std::vector<std::string> assets = {Assets}) {
        // A new database for every call keeps one table row's templates and assets out of the
        // next. It is gone when the errors are read, so they must own their text.
        ContentDatabase content;
        return content.LoadFromMemory(MemoryContent(scene, templates, assets), _components, _assets);
    }

    // A scene with one Probe on "zombie_3" carrying `fields`, and a plain object "plain".
    std::vector<ContentError> LoadProbe(const std::string& fields) {
        // The text in `fields` is pasted in as raw JSON, so it need not be an object; one row
        // below passes a list to test exactly that. "plain" has no components, which makes it a
        // valid target for object references and a wrong one for a Probe reference.
        return Load(R"({"name": "T", "objects": [
            {"id": "zombie_3", "name": "Zombie", "components": [{"type": "Probe", "fields": )" +
                    fields + R"(}]},
            {"id": "plain", "name": "Plain"}]})");
    }

    ComponentRegistry _components;
    AssetRegistry _assets;
};

std::string All(const std::vector<ContentError>& errors) {
    return FormatContentErrors(errors);
}

TEST_F(ContentErrorsTest, MessageNamesFileObjectComponentAndField) {
    const auto errors = LoadProbe(R"({"_float": "fast"})");
    ASSERT_EQ(errors.size(), 1u) << All(errors);
    EXPECT_EQ(errors[0].file, SceneFile);
    EXPECT_EQ(errors[0].object, "zombie_3");
    EXPECT_EQ(errors[0].component, "Probe");
    EXPECT_EQ(errors[0].field, "_float");
    // Pins the full layout once: file, object, component, field, then the message with the
    // offending value quoted as it stands in the JSON. The other tests match only parts of it.
    EXPECT_EQ(errors[0].ToString(),
              R"(content/scenes/Test.json: object 'zombie_3' (Probe): field '_float': expected a number, got "fast")");
}

// One row per kind of mistake in a component's fields: the field named, and what the message says.
TEST_F(ContentErrorsTest, EveryKindOfFieldMistakeIsReported) {
    struct Case {
        const char* fields;
        const char* field;
        const char* says;
    };
    // Each row holds exactly one mistake, so the rest of its JSON has to be valid: the 'cuont'
    // row, for instance, also supplies the required enemy. Limits come from Probe::Describe and
    // WaveEntry::Describe. A range on a list applies to its elements, so [0.5, 2] against 0..1 is
    // reported at _weights[1], and nested records extend the path, as in _entries[0].count.
    const Case cases[] = {
        {R"({"_bool": 1})", "_bool", "expected true or false, got 1"},
        {R"({"_int": 2.5})", "_int", "expected a whole number, got 2.5"},
        {R"({"_int": 3000000000})", "_int", "too large"},
        {R"({"_string": 5})", "_string", "expected a string"},
        {R"({"_ranged": 50.5})", "_ranged", "out of range: must be within [0, 50]"},
        {R"({"_ranged": -1})", "_ranged", "out of range"},
        {R"({"_weights": [0.5, 2]})", "_weights[1]", "out of range: must be within [0, 1]"},
        {R"({"_weights": 0.5})", "_weights", "expected a list"},
        {R"({"_vec3": [1, 2]})", "_vec3", "expected [x, y, z]"},
        {R"({"_vec2": [1, "2"]})", "_vec2", "expected [x, y]"},
        {R"({"_quat": [0, 0, 0, 1]})", "_quat", "Euler angles"},
        {R"({"_color": "#GG0000"})", "_color", "expected a colour"},
        {R"({"_color": [1, 1]})", "_color", "expected a colour"},
        {R"({"_kind": "Flyer"})", "_kind", "expected one of Walker, Runner, Crawler (or 0..2), got \"Flyer\""},
        {R"({"_kind": 3})", "_kind", "expected one of"},
        {R"({"_kinds": ["Runner", "Jogger"]})", "_kinds[1]", "expected one of"},
        {R"({"_flaot": 1})", "_flaot", "no such field (did you mean '_float'?)"},
        {R"({"_object": "nobody"})", "_object", "no object with id 'nobody' in this file"},
        {R"({"_object": 7})", "_object", "expected an object id"},
        {R"({"_points": ["plain", "ghost"]})", "_points[1]", "no object with id 'ghost'"},
        {R"({"_probe": "plain"})", "_probe", "object 'plain' has no Probe component"},
        {R"({"_template": "Nope"})", "_template", "no template named 'Nope'"},
        {R"({"_config": "wave.none"})", "_config", "no asset with id 'wave.none'"},
        {R"({"_config": "other.one"})", "_config", "asset 'other.one' is a OtherConfig, not a WaveConfig"},
        {R"({"_entries": [{"count": 2}]})", "_entries[0].enemy", "required field is missing"},
        {R"({"_entries": [{"enemy": "Enemy", "count": 0}]})", "_entries[0].count", "out of range"},
        {R"({"_entries": [{"enemy": "Enemy", "cuont": 1}]})", "_entries[0].cuont", "did you mean 'count'?"},
        {R"({"_entries": [3]})", "_entries[0]", "expected an object of field values"},
        {R"([1, 2])", "fields", "expected an object of field values"},
    };
    for (const Case& c : cases) {
        const auto errors = LoadProbe(c.fields);
        // Exactly one error also shows that a mistake sets off no follow-up errors. The ASSERT
        // ends the whole test on a mismatch, which protects errors[0] below but leaves later rows
        // unrun.
        ASSERT_EQ(errors.size(), 1u) << c.fields << "\n" << All(errors);
        const std::string text = errors[0].ToString();
        EXPECT_EQ(errors[0].field, c.field) << text;
        EXPECT_NE(text.find(SceneFile), std::string::npos) << text;
        EXPECT_NE(text.find("object 'zombie_3' (Probe)"), std::string::npos) << text;
        EXPECT_NE(text.find(c.says), std::string::npos) << "wanted \"" << c.says << "\" in\n" << text;
    }
}

TEST_F(ContentErrorsTest, ObjectAndComponentMistakesNameTheFileAndObject) {
    struct Case {
        const char* object;
        const char* label;
        const char* field;
        const char* says;
    };
    // The label is the object's id when it has a usable one. Without an id it is the path of
    // names, as in Holder/Kid, and with neither it is "GameObject", as in the last row. Mistakes
    // in the component entry itself are placed by index (components[0].type), while those in its
    // values use the bare field name (_health).
    const Case cases[] = {
        {R"({"id": "z", "components": [{"type": "Zombi"}]})", "z", "components[0].type",
         "unknown component type 'Zombi'"},
        {R"({"id": "z", "components": [{"type": "Probee"}]})", "z", "components[0].type", "did you mean 'Probe'?"},
        {R"({"id": "z", "components": [{"fields": {}}]})", "z", "components[0].type", "needs a type"},
        {R"({"id": "z", "components": [{"type": "Needy"}]})", "z", "_health", "required field is missing"},
        {R"({"id": "z", "components": [{"type": "Needy", "fields": {"_health": null}}]})", "z", "_health",
         "required field is null"},
        {R"({"id": "z", "components": [{"type": "Dial", "enabled": false}]})", "z", "components[0].enabled",
         "not a behaviour"},
        {R"({"id": "z", "components": [{"type": "Probe", "enabeld": false}]})", "z", "components[0].enabeld",
         "did you mean 'enabled'?"},
        {R"({"id": "z", "positon": [0, 0, 0]})", "z", "positon", "no such key (did you mean 'position'?)"},
        {R"({"id": "z", "position": [0, 0]})", "z", "position", "expected [x, y, z]"},
        {R"({"id": "z", "layer": 32})", "z", "layer", "out of range"},
        {R"({"id": "z", "active": "yes"})", "z", "active", "expected true or false"},
        {R"({"name": "Holder", "children": [{"name": "Kid", "tag": 3}]})", "Holder/Kid", "tag", "expected a string"},
        {R"({"id": "z", "template": "Enemi"})", "z", "template", "no template named 'Enemi' (did you mean 'Enemy'?)"},
        {R"({"id": "z", "template": "Enemy", "components": []})", "z", "components", "no such key"},
        {R"({"id": 5})", "GameObject", "id", "expected an id"},
    };
    for (const Case& c : cases) {
        // The std::string is needed because two character pointers cannot be joined with +.
        const auto errors = Load(std::string(R"({"name": "T", "objects": [)") + c.object + "]}");
        ASSERT_EQ(errors.size(), 1u) << c.object << "\n" << All(errors);
        EXPECT_EQ(errors[0].file, SceneFile);
        EXPECT_EQ(errors[0].object, c.label) << errors[0].ToString();
        EXPECT_EQ(errors[0].field, c.field) << errors[0].ToString();
        EXPECT_NE(errors[0].message.find(c.says), std::string::npos) << errors[0].ToString();
    }
}

TEST_F(ContentErrorsTest, ErrorsAccumulateAcrossObjectsAndFiles) {
    const auto errors =
        Load(R"({"name": "T", "objects": [
            {"id": "a", "components": [{"type": "Probe", "fields": {"_int": "x", "_float": "y"}}]},
            {"id": "a", "components": [{"type": "Nope"}]}]})",
             {R"({"name": "Enemy", "object": {"components": [{"type": "Probe", "fields": {"_bool": 0}}]}})"},
             {R"({"assets": [{"type": "OtherConfig", "id": "o", "fields": {"value": "seven"}}]})"});
    // Two bad fields on one Probe, a repeated id, an unknown component type, one template error
    // and one asset error make six. Loading therefore has to carry on after each of them, within a
    // component as well as across files.
    ASSERT_EQ(errors.size(), 6u) << All(errors);
    const std::string text = All(errors);
    EXPECT_NE(text.find("field '_int'"), std::string::npos);
    EXPECT_NE(text.find("field '_float'"), std::string::npos);
    EXPECT_NE(text.find("field 'id': id 'a' is used by another object"), std::string::npos) << text;
    EXPECT_NE(text.find("unknown component type 'Nope'"), std::string::npos);
    // The template's object has no name of its own, so the error uses the template's name.
    EXPECT_NE(text.find("content/templates/Enemy.json: object 'Enemy' (Probe): field '_bool'"), std::string::npos)
        << text;
    EXPECT_NE(text.find("content/assets/test0.json: object 'o' (OtherConfig): field 'value'"), std::string::npos)
        << text;
}

TEST_F(ContentErrorsTest, AReferenceThatFailsInsideATemplateIsReportedOnceWithTheTemplatesFile) {
    const char* broken =
        R"({"name": "Broken", "object": {"components": [{"type": "Probe", "fields": {"_object": "ghost"}}]}})";
    const auto errors =
        Load(R"({"name": "T", "objects": [{"template": "Broken"}, {"template": "Broken"}]})", {broken}, {});
    // Two instances share one faulty template, yet a single error is expected, and it points at
    // the file that has to be edited rather than at the scene.
    ASSERT_EQ(errors.size(), 1u) << All(errors);
    EXPECT_EQ(errors[0].file, "content/templates/Broken.json");
    EXPECT_EQ(errors[0].field, "_object");
}

TEST_F(ContentErrorsTest, TemplatesThatContainThemselvesAreACycle) {
    // A holds B and B holds A again, which closes a loop of two. No object uses Self, so the
    // second error shows that templates are checked even when nothing refers to them.
    const auto errors = Load(R"({"name": "T", "objects": [{"template": "A"}]})",
                             {R"({"name": "A", "object": {"children": [{"template": "B"}]}})",
                              R"({"name": "B", "object": {"children": [{"id": "again", "template": "A"}]}})",
                              R"({"name": "Self", "object": {"template": "Self"}})"},
                             {});
    ASSERT_EQ(errors.size(), 2u) << All(errors);
    // The loop is reported at the object that closes it: the child "again" in B's file, not the
    // scene object where the expansion started.
    EXPECT_EQ(errors[0].file, "content/templates/B.json");
    EXPECT_EQ(errors[0].object, "again");
    EXPECT_NE(errors[0].message.find("cycle: A -> B -> A"), std::string::npos) << errors[0].ToString();
    EXPECT_NE(errors[1].message.find("cycle: Self -> Self"), std::string::npos) << errors[1].ToString();
}

TEST_F(ContentErrorsTest, SyntaxErrorNamesFileAndLine) {
    // The stray comma after "A" is on the fourth line of the text, counting from 1.
    const auto errors = Load("{\n  \"name\": \"T\",\n  \"objects\": [\n    {\"name\": \"A\",}\n  ]\n}");
    ASSERT_EQ(errors.size(), 1u) << All(errors);
    EXPECT_EQ(errors[0].file, SceneFile);
    // Searching backwards from position 0 can match only at the very start, so this tests for a
    // prefix. The column is left open.
    EXPECT_EQ(errors[0].message.rfind("line 4, column", 0), 0u) << errors[0].ToString();
}

TEST_F(ContentErrorsTest, FileShapeMistakes) {
    struct Case {
        std::string scene;
        std::vector<std::string> templates;
        std::vector<std::string> assets;
        const char* file;
        const char* says;
    };
    // The files are named by content or by position: a template takes its name, or template0 when
    // it has none, and asset files are test0, test1 and so on. A duplicate is reported against the
    // later asset file and refers back to the earlier one.
    const Case cases[] = {
        {R"({"objects": []})", {}, {}, SceneFile, "a scene needs a name"},
        {R"({"name": "T", "object": []})", {}, {}, SceneFile, "no such key (did you mean 'objects'?)"},
        {R"({"name": "T", "objects": {}})", {}, {}, SceneFile, "expected a list of objects"},
        {R"({"name": "T"})", {R"({"object": {}})"}, {}, "content/templates/template0.json", "needs a name"},
        {R"({"name": "T"})", {Enemy, Enemy}, {}, "content/templates/Enemy.json", "also defined in"},
        {R"({"name": "T"})",
         {},
         {R"({"assets": [{"type": "Mystery", "id": "m"}]})"},
         "content/assets/test0.json",
         "unknown asset type 'Mystery'"},
        {R"({"name": "T"})",
         {},
         {R"({"assets": [{"type": "OtherConfig"}]})"},
         "content/assets/test0.json",
         "needs an id"},
        {R"({"name": "T"})",
         {},
         {Assets, Assets},
         "content/assets/test1.json",
         "also used in content/assets/test0.json"},
        {R"({"name": "T"})", {}, {R"({"things": []})"}, "content/assets/test0.json", "expected an asset file"},
    };
    for (const Case& c : cases) {
        const auto errors = Load(c.scene, c.templates, c.assets);
        // Only the first error is checked, because a fault at file level may bring others with it:
        // repeating Assets, for example, repeats two ids.
        ASSERT_FALSE(errors.empty()) << c.says;
        EXPECT_EQ(errors[0].file, c.file) << errors[0].ToString();
        EXPECT_NE(errors[0].ToString().find(c.says), std::string::npos) << errors[0].ToString();
    }
}

} // namespace
} // namespace holdout
