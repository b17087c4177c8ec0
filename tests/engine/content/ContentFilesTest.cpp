/*
 * Loads content from a real directory, to cover what in-memory content cannot: finding files in
 * nested folders, the scene list in build.json, files that are missing, and the paths shown in
 * errors. Each test writes a small tree through ContentFolder, loads it into the fixture's
 * database and then inspects both the errors and what was loaded.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "engine/content/ContentDatabase.h"
#include "tests/engine/content/ContentTestTypes.h"

namespace holdout {
namespace {

namespace fs = std::filesystem;

// A content folder on disk, named "content" as the game's is, removed afterwards.
class ContentFolder {
public:
    ContentFolder() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The test name and process id keep test processes running side by side apart. This needs
        // a running test, and two folders within one test would share a root, the second wiping
        // the first.
        _root = fs::temp_directory_path() / ("holdout-" + std::string(info->name()) + "-" + std::to_string(::getpid()));
        // A process id can be reused, so files from an earlier run may still be there.
        fs::remove_all(_root);
        fs::create_directories(Dir());
    }
    ~ContentFolder() {
        std::error_code ec;
        // The error_code overload reports failure without throwing; an exception leaving a
        // destructor would end the program.
        fs::remove_all(_root, ec);
    }
    // A copy would delete the directory while the original still uses it.
    ContentFolder(const ContentFolder&) = delete;
    ContentFolder& operator=(const ContentFolder&) = delete;

    fs::path Dir() const { return _root / "content"; }
    void Write(const std::string& relative, const std::string& text) const {
        const fs::path path = Dir() / relative;
        fs::create_directories(path.parent_path());
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // a load reads it.
        std::ofstream(path) << text;
    }

private:
    fs::path _root;
};

class ContentFilesTest : public ::testing::Test {
protected:
    ContentFilesTest() {
        testing::RegisterTestComponents(_components);
        testing::RegisterTestAssets(_assets);
    }
    std::vector<ContentError> Load(const ContentFolder& folder) {
        return _content.Load(folder.Dir(), _components, _assets);
    }

    ComponentRegistry _components;
    AssetRegistry _assets;
    // Kept as a member, unlike a local one, so tests can query scenes and assets after loading.
    ContentDatabase _content;
};

TEST_F(ContentFilesTest, LoadsTheBuildListTemplatesAndAssetsAtAnyDepth) {
    ContentFolder folder;
    folder.Write("build.json", R"({"scenes": ["scenes/Menu.json", "scenes/stages/Stage1.json"]})");
    folder.Write("scenes/Menu.json", R"({"name": "Menu", "objects": []})");
    folder.Write("scenes/stages/Stage1.json", R"({"name": "Stage1", "objects": [
        {"components": [{"type": "Probe", "fields": {"_template": "Zombie", "_config": "wave.b"}}]}]})");
    folder.Write("templates/enemies/Zombie.json", R"({"name": "Zombie", "object": {}})");
    folder.Write("assets/waves/b.json", R"({"assets": [{"type": "WaveConfig", "id": "wave.b"}]})");
    folder.Write("assets/a.json", R"({"assets": [{"type": "WaveConfig", "id": "wave.a"}]})");
    // Would fail as JSON, so an empty error list shows it was passed over.
    folder.Write("assets/notes.txt", "not content");

    const auto errors = Load(folder);
    ASSERT_TRUE(errors.empty()) << FormatContentErrors(errors);
    EXPECT_EQ(_content.SceneCount(), 2);
    EXPECT_EQ(_content.SceneName(1), "Stage1");
    EXPECT_TRUE(_content.FindTemplate("Zombie"));
    const auto waves = _content.AllAssets<testing::WaveConfig>();
    ASSERT_EQ(waves.size(), 2u);
    // wave.b was written first, but assets/a.json sorts before assets/waves/b.json.
    EXPECT_EQ(waves[0]->id, "wave.a") << "files in path order";
}

TEST_F(ContentFilesTest, ErrorsNameFilesFromTheContentFolderDown) {
    ContentFolder folder;
    folder.Write("build.json", R"({"scenes": ["scenes/Stage1.json", "scenes/Gone.json", 3], "extra": 1})");
    folder.Write("scenes/Stage1.json", "{\n  \"name\": \"Stage1\",\n  \"objects\": [\n    {\"name\": \"A\"\n  ]\n}");
    folder.Write("templates/Zombie.json", R"({"name": "Zombie", "object": {"components": [{"type": "Zombie"}]}})");

    const auto errors = Load(folder);
    const std::string text = FormatContentErrors(errors);
    ASSERT_EQ(errors.size(), 5u) << text;
    EXPECT_NE(text.find("content/build.json: field 'extra': no such key"), std::string::npos) << text;
    EXPECT_NE(text.find("content/build.json: field 'scenes[1]': cannot read content/scenes/Gone.json"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("content/build.json: field 'scenes[2]': expected a file name"), std::string::npos) << text;
    EXPECT_NE(text.find("content/scenes/Stage1.json: line 5, column"), std::string::npos) << text;
    EXPECT_NE(text.find("content/templates/Zombie.json: object 'Zombie': field 'components[0].type': unknown "
                        "component type 'Zombie'"),
              std::string::npos)
        << text;
    // Dropping the failed entries would shift the index of every scene listed after them.
    EXPECT_EQ(_content.SceneCount(), 3) << "unreadable scenes keep their build index";
}

TEST_F(ContentFilesTest, AFolderWithoutABuildListIsAnError) {
    ContentFolder folder;
    const auto errors = Load(folder);
    // The content folder exists but is empty. Missing templates and assets folders must add no
    // errors of their own.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].file, "content/build.json");
}

} // namespace
} // namespace holdout
