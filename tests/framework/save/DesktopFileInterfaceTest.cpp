/*
 * Checks reading and writing against real files: creating, replacing, large content, failures, and
 * a whole store on top. Each test works in its own temporary folder. ContentOf and Names look at
 * the disk through the standard library, so a mistake in the class's own reading cannot hide one
 * in its writing, and a temporary left beside the target shows up as an extra name.
 */
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include <gtest/gtest.h>

#include "framework/save/DesktopFileInterface.h"
#include "framework/save/SavableAPI.h"
#include "tests/support/TempFolder.h"

namespace holdout {
namespace {

using Bytes = std::vector<std::uint8_t>;

class DesktopFileInterfaceTest : public ::testing::Test {
protected:
    Bytes ContentOf(const std::string& file) const {
        std::ifstream in(file, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Directory order is unspecified, so compare the result directly only while a single name is
    // expected.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
            names.push_back(entry.path().filename().string());
        }
        return names;
    }

    // Has to stay declared before path, whose initializer calls it.
    test::TempFolder folder;
    std::string path = folder.File("store.bin");
    DesktopFileInterface files;
};

TEST_F(DesktopFileInterfaceTest, AMissingFileReadsAsNoBytes) {
    EXPECT_TRUE(files.ReadBytes(path).empty());
}

TEST_F(DesktopFileInterfaceTest, WritesCreateAndThenReplaceTheWholeFile) {
    files.WriteBytes(path, Bytes{1, 2, 3, 4, 5});
    EXPECT_EQ(files.ReadBytes(path), (Bytes{1, 2, 3, 4, 5}));

    // Shorter than the first content, so a write that did not cut the file would leave 2, 3, 4, 5
    // behind the 9.
    files.WriteBytes(path, Bytes{9});

    EXPECT_EQ(ContentOf(path), Bytes{9});
    EXPECT_EQ(Names(), std::vector<std::string>{"store.bin"});
}

TEST_F(DesktopFileInterfaceTest, AFileLargerThanOneReadChunkIsReadWhole) {
    Bytes big(100'000);
    for (std::size_t i = 0; i < big.size(); ++i) {
        // The cast keeps the low byte: i = 36 gives 252, i = 37 gives 259, stored as 3. As 7 is
        // odd, all 256 values occur before the pattern repeats.
        big[i] = static_cast<std::uint8_t>(i * 7);
    }
    files.WriteBytes(path, big);

    EXPECT_EQ(files.ReadBytes(path), big);
}

TEST_F(DesktopFileInterfaceTest, AWriteThatFailsLeavesTheOldContent) {
    files.WriteBytes(path, Bytes{1, 2, 3});
    // The temporary cannot be created where a folder stands in its way.
    std::filesystem::create_directory(DesktopFileInterface::TemporaryPathFor(path));

    try {
        files.WriteBytes(path, Bytes{4, 5, 6, 7});
        // Reached only if nothing was thrown; without it a write that succeeds would skip the
        // check in the handler.
        ADD_FAILURE() << "the write succeeded";
    } catch (const std::system_error& error) {
        EXPECT_NE(std::string(error.what()).find(DesktopFileInterface::TemporaryPathFor(path)), std::string::npos);
    }

    EXPECT_EQ(ContentOf(path), (Bytes{1, 2, 3}));
}

TEST_F(DesktopFileInterfaceTest, FailuresThatAreNotAMissingFileAreThrown) {
    // The parent folder is not created on demand; the write throws instead.
    EXPECT_THROW(files.WriteBytes(folder.File("no-such-folder/store.bin"), Bytes{1}), std::system_error);
    // A folder is not a missing file: reading it must not pass for an empty store.
    EXPECT_THROW(files.ReadBytes(folder.Path().string()), std::system_error);
}

TEST_F(DesktopFileInterfaceTest, AStoreKeepsItsValuesInARealFile) {
    auto shared = std::make_shared<DesktopFileInterface>();
    {
        // Nothing flushes explicitly, so the test relies on the store's end at the closing brace
        // to bring its values into the file before it is opened again.
        std::unique_ptr<SavableAPI> store = SavableAPI::Open({path}, shared).Store;
        ASSERT_TRUE(store);
        // Does not fit in 32 bits, so a value cut on its way to disk would be noticed.
        store->SaveLong(1, 1'700'000'000'000);
        store->SaveString(2, "last daily reward");
    }
    std::unique_ptr<SavableAPI> reopened = SavableAPI::Open({path}, shared).Store;
    ASSERT_TRUE(reopened);

    // The fallbacks 0 and "" differ from what was saved, so a lost value cannot pass.
    EXPECT_EQ(reopened->GetLong(1, 0), 1'700'000'000'000);
    EXPECT_EQ(reopened->GetString(2, ""), "last daily reward");
    EXPECT_EQ(Names(), std::vector<std::string>{"store.bin"});
}

} // namespace
} // namespace holdout
