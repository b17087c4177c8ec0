#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <fmt/format.h>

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
    file->FailNextWrites(1);

    container.Change(3, 33);

    file->WaitForWrites(1);
    EXPECT_EQ(file->Attempts(), 2);
    EXPECT_EQ(IntsOnDisk(), (std::vector<std::int32_t>{33}));
}

TEST_F(SavableThreadTest, DisposeWritesPendingChangesOnceAndNothingLater) {
    container.Change(0, 0);
    thread.StartAutoSave();
    // The loop's first pass writes this, then sleeps for the rest of the test.
    file->WaitForWrites(1);
    container.Change(1, 1);
    container.Change(2, 2);

    thread.Dispose();
    EXPECT_EQ(file->Writes(), 2);
    EXPECT_EQ(IntsOnDisk(), (std::vector<std::int32_t>{0, 1, 2}));

    container.Change(3, 3);
    thread.Dispose();
    EXPECT_EQ(file->Writes(), 2);
    EXPECT_EQ(IntsOnDisk(), (std::vector<std::int32_t>{0, 1, 2}));
}

TEST_F(SavableThreadTest, AFailedWriteWhileClosingIsLogged) {
    file->FailNextWrites(1000);
    testing::LogCapture log;
    thread.StartAutoSave();
    container.Change(1, 1);

    thread.Dispose();

    // Formatted rather than concatenated: GCC 12 at -O3 misreads the concatenation as out of bounds.
    EXPECT_NE(log.Text().find(fmt::format("Saving {} while closing the store: disk full", Path)), std::string::npos)
        << log.Text();
}

// Through the real store and its own loop.
class SavableThreadStoreTest : public ::testing::Test {
protected:
    // Checks the writes made since the last call, in order.
    void CheckNewWrites() {
        for (; checked < static_cast<std::size_t>(file->Writes()); ++checked) {
            std::optional<std::int64_t> steps = generations.StepsOf(SavableFormat::Read(file->Written(checked)));
            ASSERT_TRUE(steps) << "write " << checked << " held a state the store never had";
            ASSERT_GE(*steps, previous) << "write " << checked << " went back";
            previous = *steps;
            if (*steps % generations.Slots() != 0) {
                ++caughtHalfway;
            }
        }
    }

    std::shared_ptr<MemoryFile> file = std::make_shared<MemoryFile>();
    test::Generations generations{8};
    std::size_t checked = 0;
    std::int64_t previous = -1;
    int caughtHalfway = 0;
};

// Changes made while the writer is busy with a write all land in its next write, in one.
TEST_F(SavableThreadStoreTest, ABurstDuringAWriteArrivesInOneWrite) {
    std::unique_ptr<SavableAPI> store = SavableAPI::Open({Path}, file).Store;
    ASSERT_TRUE(store);
    file->HoldWrites();
    store->SaveInt(0, 0);
    // From here until the release the writer holds its snapshot of the first change and cannot start
    // another pass, however the threads are scheduled.
    file->WaitForHeldWrite();

    for (std::int32_t i = 1; i <= 10; ++i) {
        store->SaveInt(static_cast<std::uint16_t>(i), i);
    }
    file->ReleaseWrites();
    file->WaitForWrites(2);
    store->Dispose();

    std::vector<std::vector<std::uint8_t>> history = file->History();
    ASSERT_EQ(history.size(), 2u);
    EXPECT_EQ(SavableFormat::Read(history[0]).Ints, (std::vector<std::int32_t>{0}));
    EXPECT_EQ(SavableFormat::Read(history[1]).Ints.size(), 11u);
}

// The writer copies the store while the main thread keeps changing it: every file it writes must be a
// state the store really had, and the writes must only move forward. The changes go on until the writer
// has caught the store halfway through a generation a number of times, so a slow or loaded machine only
// makes the test run longer.
TEST_F(SavableThreadStoreTest, EverySnapshotWrittenUnderConcurrentChangesIsConsistent) {
    std::unique_ptr<SavableAPI> store = SavableAPI::Open({Path}, file, std::chrono::milliseconds(1)).Store;
    ASSERT_TRUE(store);

    constexpr int HalfwaySnapshots = 10;
    std::int32_t generation = 0;
    while (caughtHalfway < HalfwaySnapshots) {
        generations.Write(*store, ++generation);
        ASSERT_NO_FATAL_FAILURE(CheckNewWrites());
    }
    store->Dispose();

    ASSERT_NO_FATAL_FAILURE(CheckNewWrites());
    EXPECT_EQ(previous, std::int64_t{generation} * generations.Slots()) << "closing wrote the last state";
}

} // namespace
} // namespace holdout
