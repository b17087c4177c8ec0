#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/fuzz/SavableLoadFuzz.h"

namespace holdout {
namespace {

std::filesystem::path CorpusFolder() {
    return (std::filesystem::path(HOLDOUT_TEST_DATA_DIR) / ".." / "fuzz" / "corpus" / "savable").lexically_normal();
}

// Every input the loader fuzzer keeps (hand-made seeds and its finds) is replayed on each test run, so a
// fixed crash stays fixed without clang or libFuzzer.
TEST(FuzzCorpusTest, TheSavableLoaderSurvivesEveryCorpusFile) {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(CorpusFolder())) {
        if (entry.is_regular_file()) {
            files.push_back(entry.path());
        }
    }
    ASSERT_GE(files.size(), 10u) << "corpus missing from " << CorpusFolder();

    for (const std::filesystem::path& path : files) {
        SCOPED_TRACE(path.filename().string());
        std::ifstream in(path, std::ios::binary);
        std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        EXPECT_NO_THROW(EXPECT_EQ(FuzzSavableLoad(bytes.data(), bytes.size()), 0));
    }
}

} // namespace
} // namespace holdout
