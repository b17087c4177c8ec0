/*
 * Feeds the kept corpus files to the two save-list readers, first through the fuzz entry points
 * and then through a SaveSystem working on a preference store. ReadCorpus loads a folder into
 * memory, and Replay adapts a text to the pointer and size a fuzz target takes. The first test
 * asks that no input ends in an escaping exception. The second parses each text directly to learn
 * whether it is readable, then holds SaveSystem to that answer.
 */
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "game/meta/SaveDataError.h"
#include "game/meta/SaveSystem.h"
#include "tests/fuzz/SaveContainerFuzz.h"
#include "tests/support/LogCapture.h"

namespace holdout {
namespace {

struct CorpusFile {
    std::string name;
    std::string text;
};

// The folder is found relative to the test data directory. A missing folder makes
// directory_iterator throw, and the order of the files is unspecified, so callers must not depend
// on it.
std::vector<CorpusFile> ReadCorpus(const char* folder) {
    const auto dir =
        (std::filesystem::path(HOLDOUT_TEST_DATA_DIR) / ".." / "fuzz" / "corpus" / folder).lexically_normal();
    std::vector<CorpusFile> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.is_regular_file()) {
            // Binary mode keeps each byte as stored; newline translation could change what an
            // input exercises.
            std::ifstream in(entry.path(), std::ios::binary);
            files.push_back({entry.path().filename().string(),
                             {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()}});
        }
    }
    return files;
}

int Replay(int (*fuzz)(const std::uint8_t*, std::size_t), const std::string& text) {
    return fuzz(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

// Every input the fuzzers keep (hand-made seeds and their finds) is replayed on each test run, so a fixed
// crash stays fixed without clang or libFuzzer.
TEST(SaveContainerFuzzCorpusTest, TheListReadersSurviveEveryCorpusFile) {
    const auto items = ReadCorpus("objcontainer");
    const auto skins = ReadCorpus("skinscontainer");
    // Without a minimum count, an empty folder would let the loops below pass without replaying
    // anything.
    ASSERT_GE(items.size(), 10u);
    ASSERT_GE(skins.size(), 10u);
    for (const CorpusFile& file : items) {
        SCOPED_TRACE("objcontainer/" + file.name);
        // Each text goes to both targets, so one folder's inputs exercise the other reader too.
        EXPECT_NO_THROW(EXPECT_EQ(Replay(FuzzObjContainer, file.text), 0));
        EXPECT_NO_THROW(EXPECT_EQ(Replay(FuzzSkinsContainer, file.text), 0));
    }
    for (const CorpusFile& file : skins) {
        SCOPED_TRACE("skinscontainer/" + file.name);
        EXPECT_NO_THROW(EXPECT_EQ(Replay(FuzzSkinsContainer, file.text), 0));
        EXPECT_NO_THROW(EXPECT_EQ(Replay(FuzzObjContainer, file.text), 0));
    }
}

// The same texts as a player's store holds them: a change either leaves an unreadable text byte for
// byte, or writes one that reads.
TEST(SaveContainerFuzzCorpusTest, AChangeNeverWritesOverAnUnreadableCorpusText) {
    // Every unreadable text is logged once; which ones are unreadable is the corpus's business.
    testing::LogCapture quiet;

    Engine engine;
    engine.SetPreferences(std::make_unique<MemoryPreferenceStore>());
    SaveSystem& save = engine.LoadEmptyScene().CreateGameObject("Save").AddComponent<SaveSystem>();
    IPreferenceStore& prefs = engine.GetPreferences();
    for (const char* folder : {"objcontainer", "skinscontainer"}) {
        for (const CorpusFile& file : ReadCorpus(folder)) {
            SCOPED_TRACE(std::string(folder) + "/" + file.name);
            prefs.SetString(SaveSystem::ItemsKey, file.text);
            prefs.SetString(SaveSystem::SkinsKey, file.text);
            // The direct parse decides what to expect. Only SaveDataError means unreadable; an
            // exception of another type leaves the test body and fails it.
            bool itemsReadable = true;
            try {
                ObjContainer::FromJson(file.text);
            } catch (const SaveDataError&) {
                itemsReadable = false;
            }
            bool skinsReadable = true;
            try {
                SkinsContainer::FromJson(file.text);
            } catch (const SaveDataError&) {
                skinsReadable = false;
            }

            // ID 1000 serves as the mark of a change: the call must succeed exactly when the
            // direct parse did.
            EXPECT_EQ(save.AddNewObject(SaveType::Items, 1000, 0, true), itemsReadable);
            EXPECT_EQ(save.AddNewObject(SaveType::Skins, 1000, 0, true), skinsReadable);
            for (auto [key, readable] :
                 {std::pair{SaveSystem::ItemsKey, itemsReadable}, {SaveSystem::SkinsKey, skinsReadable}}) {
                const std::string after = prefs.GetString(key);
                if (readable) {
                    // Item and skin entries both begin with the ID and a comma, so one search text
                    // serves both lists.
                    EXPECT_NE(after.find(R"({"ID":1000,)"), std::string::npos) << key;
                } else {
                    EXPECT_EQ(after, file.text) << key;
                }
            }
        }
    }
}

} // namespace
} // namespace holdout
