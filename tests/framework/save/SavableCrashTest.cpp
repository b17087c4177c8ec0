#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <random>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "framework/save/DesktopFileInterface.h"
#include "framework/save/IFileInterface.h"
#include "framework/save/SavableAPI.h"
#include "tests/framework/save/Generations.h"
#include "tests/support/TempFolder.h"

namespace holdout {
namespace {

// The desktop file, telling the parent through a pipe each time a write is in place.
class ReportingFile final : public IFileInterface {
public:
    explicit ReportingFile(int pipe) : _pipe(pipe) {}

    void WriteBytes(const std::string& filePath, std::span<const std::uint8_t> bytes) override {
        _file.WriteBytes(filePath, bytes);
        const char done = 'w';
        if (::write(_pipe, &done, 1) != 1) {
            ::_exit(4);
        }
    }
    std::vector<std::uint8_t> ReadBytes(const std::string& filePath) override { return _file.ReadBytes(filePath); }

private:
    DesktopFileInterface _file;
    int _pipe;
};

// Runs in the forked child until it is killed: keeps changing the store from where the file left off
// while the writer rewrites the file every millisecond.
[[noreturn]] void ChangeUntilKilled(const std::string& path, const test::Generations& generations, int pipe) {
    std::unique_ptr<SavableAPI> store =
        SavableAPI::Open({path}, std::make_shared<ReportingFile>(pipe), std::chrono::milliseconds(1)).Store;
    if (!store) {
        ::_exit(2);
    }
    std::optional<std::int64_t> state = generations.StepsOf(store->DataSource());
    if (!state) {
        ::_exit(3);
    }
    for (std::int64_t n = *state + 1;; ++n) {
        generations.Step(*store, n);
    }
}

// Blocks until the child has reported `count` finished writes, however long they take; false when it
// stopped first.
bool AwaitWrites(int pipe, int count) {
    for (int seen = 0; seen < count;) {
        char done = 0;
        ssize_t got = ::read(pipe, &done, 1);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got != 1) {
            return false;
        }
        ++seen;
    }
    return true;
}

// A store killed at any moment, even in the middle of a write, must leave a file that loads and holds
// a state the store really had: never a torn file, never a mix of two snapshots, never a step back. Each
// child is killed a random while after a random number of its writes (none to a few) are in place, so
// the kills land anywhere in its life and a write it finished is known to have reached the file.
TEST(SavableCrashTest, AWriterKilledAtRandomMomentsAlwaysLeavesAStateTheStoreHad) {
    test::TempFolder folder;
    const std::string path = folder.File("store.bin");
    const test::Generations generations(16);
    auto files = std::make_shared<DesktopFileInterface>();
    {
        // Start from a full generation, so an emptied or cut file cannot pass for the initial state.
        std::unique_ptr<SavableAPI> store = SavableAPI::Open({path}, files).Store;
        ASSERT_TRUE(store);
        generations.Write(*store, 1);
    }
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> writesFirst(0, 3);
    // Only picks the moment of the kill; nothing waits on it.
    std::uniform_int_distribution<int> thenMicros(0, 3'000);

    constexpr int Kills = 150;
    std::int64_t previous = generations.Slots();
    for (int kill = 1; kill <= Kills; ++kill) {
        std::array<int, 2> pipe{};
        ASSERT_EQ(::pipe(pipe.data()), 0);
        const int writes = writesFirst(random);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipe[0]);
            ChangeUntilKilled(path, generations, pipe[1]);
        }
        ::close(pipe[1]);
        const bool wrote = AwaitWrites(pipe[0], writes);
        std::this_thread::sleep_for(std::chrono::microseconds(thenMicros(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ::close(pipe[0]);
        ASSERT_TRUE(wrote && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the child stopped on its own, status " << status;

        SavableOpenResult loaded = SavableAPI::Open({path}, files);
        ASSERT_TRUE(loaded.Store) << "after kill " << kill << ": " << loaded.Error;
        std::optional<std::int64_t> state = generations.StepsOf(loaded.Store->DataSource());
        ASSERT_TRUE(state) << "after kill " << kill << " the file holds a state the store never had";
        ASSERT_GE(*state, previous) << "after kill " << kill << " the file went back in time";
        if (writes > 0) {
            ASSERT_GT(*state, previous) << "after kill " << kill << " a finished write is missing";
        }
        previous = *state;
    }
}

} // namespace
} // namespace holdout
