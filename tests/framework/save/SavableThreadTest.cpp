/*
 * Exercises the background writer at two levels: by hand, calling SaveIfChanged on a thread that
 * is not polling, and through the running loop, alone or inside the real store. A change goes into
 * a container, the writer turns it into file bytes, and the tests decode those bytes from an
 * in-memory file that counts attempts and can be told to fail. Tests that depend on the loop wait
 * for a write before they go on, because the loop runs on its own thread.
 */
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/save/SavableAPI.h"
#include "framework/save/SavableAPIUtils.h"
#include "framework/save/SavableFormat.h"
#include "framework/save/SavableThread.h"
#include "tests/framework/save/Generations.h"
#include "tests/framework/save/MemoryFile.h"
#include "tests/support/LogCapture.h"

namespace holdout {
namespace {

using test::MemoryFile;

constexpr const char* Path = "/saves/timers.bin";
// An hour is far longer than a test takes, so a started loop makes its first pass and then sleeps
// until Dispose.
constexpr std::chrono::hours Never{1};

// A store stand-in whose change counter the test moves by hand.
class ManualContainer final : public ISavableContainer {
public:
    // The value and the counter move under one lock, so a reader that sees the raised counter and
    // then asks for the data gets the new value too.
    void Change(std::uint16_t id, std::int32_t value) {
        std::lock_guard lock(_mutex);
        SavableAPIUtils::Update<std::int32_t>(_data, id, value);
        ++_savedTimes;
    }
    std::uint64_t SavedTimes() const override {
        std::lock_guard lock(_mutex);
        return _savedTimes;
    }
    ::holdout::DataSource DataSource() const override {
        // The returned copy is made before the lock is released, so a change on another thread
        // cannot tear it.
        std::lock_guard lock(_mutex);
        return _data;
    }

private:
    mutable std::mutex _mutex;
    ::holdout::DataSource _data;
    std::uint64_t _savedTimes = 0;
};

class SavableThreadTest : public ::testing::Test {
protected:
    // A missing file and a file without ints both give an empty list. Values come in stored order,
    // without their keys.
    std::vector<std::int32_t> IntsOnDisk() const {
        std::optional<std::vector<std::uint8_t>> bytes = file->Content(Path);
        return bytes ? SavableFormat::Read(*bytes).Ints : std::vector<std::int32_t>{};
    }

    std::shared_ptr<MemoryFile> file = std::make_shared<MemoryFile>();
    ManualContainer container;
    // Declared last and so destroyed first, while the container it was given still exists.
    SavableThread thread{{Path}, file, container, Never};
};

// Zero attempts is stronger than zero writes: it also rules out a write that was tried and failed.
TEST_F(SavableThreadTest, WritesNothingUntilTheStoreChanges) {
    EXPECT_FALSE(thread.SaveIfChanged());
    thread.Dispose();

    EXPECT_EQ(file->Attempts(), 0);
    EXPECT_FALSE(file->Content(Path));
}

// The second call returns false because the first one already covered all ten changes. Changing
// key 0 again afterwards must cost exactly one more write.
TEST_F(SavableThreadTest, ABurstOfChangesCostsOneWriteHoldingAllOfThem) {
    for (int i = 0; i < 10; ++i) {
        container.Change(static_cast<std::uint16_t>(i), i * 10);
    }

    EXPECT_TRUE(thread.SaveIfChanged());
    EXPECT_FALSE(thread.SaveIfChanged());

    EXPECT_EQ(file->Writes(), 1);
    EXPECT_EQ(IntsOnDisk(), (std::vector<std::int32_t>{0, 10, 20, 30, 40, 50, 60, 70, 80, 90}));
    container.Change(0, -1);
    EXPECT_TRUE(thread.SaveIfChanged());
    EXPECT_EQ(file->Writes(), 2);
}

// SaveIfChanged returns false both for a failed write and for nothing to write, so the attempt
// count tells them apart: two failures and one success make 3, and the fourth call adds none.
TEST_F(SavableThreadTest, AFailedWriteIsRetriedWithoutAnotherChange) {
    container.Change(1, 42);
    file->FailNextWrites(2);

    EXPECT_FALSE(thread.SaveIfChanged());
    EXPECT_FALSE(thread.SaveIfChanged());
    EXPECT_TRUE(thread.SaveIfChanged());
    EXPECT_FALSE(thread.SaveIfChanged());

    EXPECT_EQ(file->Attempts(), 3);
    EXPECT_EQ(IntsOnDisk(), (std::vector<std::int32_t>{42}));
}

// The second start must leave the running loop alone, so that a single Dispose still stops it.
TEST_F(SavableThreadTest, StartingTwiceOnlyWarns) {
    testing::LogCapture log;
    thread.StartAutoSave();
    thread.StartAutoSave();

    EXPECT_TRUE(thread.IsRunning());
    EXPECT_NE(log.Text().find("warning: Thread is already started"), std::string::npos) << log.Text();
    thread.Dispose();
    EXPECT_FALSE(thread.IsRunning());
}

TEST_F(SavableThreadTest, TheLoopWritesAChangeAndRetriesAFailureOnItsOwn) {
    SavableThread polling({Path}, file, container);
    polling.StartAutoSave();
    // Set before the change: with nothing to save yet, the loop cannot use up the failure early.
    // The two attempts expected below are the failed write and its retry.
    file->FailNextWrites(1);

    container.Change(3, 33);

    ASSERT_TRUE(file->WaitForWrites(1));
    EXPECT_EQ(file->Attempts(), 2);
    EXPECT_EQ(IntsOnDisk(), (std::vector<std::int32_t>{33}));
}

TEST_F(SavableThreadTest, DisposeWritesPendingChangesOnceAndNothingLater) {
    container.Change(0, 0);
    thread.StartAutoSave();
    // The loop's first pass writes this, then sleeps for the rest of the test.
    ASSERT_TRUE(file->WaitForWrites(1));
    // These come after the first write has landed; otherwise the loop could pick them up in that
    // write and leave nothing for Dispose. The second write therefore holds both changes.
    container.Change(1, 1);
    container.Change(2, 2);

    thread.Dispose();
    EXPECT_EQ(file->Writes(), 2);
    EXPECT_EQ(IntsOnDisk(), (std::vector<std::int32_t>{0, 1, 2}));

    // A change after closing stays unwritten, even when Dispose is called again.
    container.Change(3, 3);
    thread.Dispose();
    EXPECT_EQ(file->Writes(), 2);
    EXPECT_EQ(IntsOnDisk(), (std::vector<std::int32_t>{0, 1, 2}));
}

TEST_F(SavableThreadTest, AFailedWriteWhileClosingIsLogged) {
    // Far more failures than the loop and the closing write should use up, so the last attempt
    // fails too.
    file->FailNextWrites(1000);
    testing::LogCapture log;
    thread.StartAutoSave();
    container.Change(1, 1);

    thread.Dispose();

    EXPECT_NE(log.Text().find(std::string("Saving ") + Path + " while closing the store: disk full"), std::string::npos)
        << log.Text();
}

// Through the real store and its 100 ms loop: a burst made right after a write lands in one later write.
TEST(SavableThreadStoreTest, ABurstRightAfterAWriteArrivesInOneWrite) {
    auto file = std::make_shared<MemoryFile>();
    std::unique_ptr<SavableAPI> store = SavableAPI::Open({Path}, file).Store;
    ASSERT_TRUE(store);
    // This first write marks the start of a pause in the loop, which gives the burst below time to
    // finish before the next pass.
    store->SaveInt(0, 0);
    ASSERT_TRUE(file->WaitForWrites(1));

    for (std::int32_t i = 1; i <= 10; ++i) {
        store->SaveInt(static_cast<std::uint16_t>(i), i);
    }
    ASSERT_TRUE(file->WaitForWrites(2));
    store->Dispose();

    EXPECT_EQ(file->Writes(), 2);
    // History starts at index 0, so this is the second write; its 11 ints are key 0 and the ten
    // from the burst.
    EXPECT_EQ(SavableFormat::Read(file->History()[1]).Ints.size(), 11u);
}

// The writer copies the store while the main thread keeps changing it: every file it writes must be a
// state the store really had, and the writes must only move forward.
TEST(SavableThreadStoreTest, EverySnapshotWrittenUnderConcurrentChangesIsConsistent) {
    auto file = std::make_shared<MemoryFile>();
    test::Generations generations(8);
    std::unique_ptr<SavableAPI> store = SavableAPI::Open({Path}, file, std::chrono::milliseconds(1)).Store;
    ASSERT_TRUE(store);

    constexpr std::int32_t Last = 300;
    for (std::int32_t generation = 1; generation <= Last; ++generation) {
        generations.Write(*store, generation);
    }
    store->Dispose();

    std::vector<std::vector<std::uint8_t>> history = file->History();
    // With fewer than two writes the check on their order would compare nothing.
    ASSERT_GE(history.size(), 2u);
    // Below zero, so a first snapshot with no steps passes. Equal neighbours are accepted as well;
    // only a step back fails.
    std::int64_t previous = -1;
    for (const std::vector<std::uint8_t>& bytes : history) {
        std::optional<std::int64_t> steps = generations.StepsOf(SavableFormat::Read(bytes));
        ASSERT_TRUE(steps) << "a write held a state the store never had";
        EXPECT_GE(*steps, previous);
        previous = *steps;
    }
    // Dispose has to write the final state: all 300 generations, each counted as one step per
    // slot.
    EXPECT_EQ(previous, std::int64_t{Last} * generations.Slots());
}

} // namespace
} // namespace holdout
