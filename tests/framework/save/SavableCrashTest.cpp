#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "framework/save/DesktopFileInterface.h"
#include "framework/save/SavableAPI.h"
#include "tests/framework/save/Generations.h"
#include "tests/support/TempFolder.h"

namespace holdout {
namespace {

// Runs in the forked child until it is killed: keeps changing the store from where the file left off
// while the writer rewrites the file every millisecond.
[[noreturn]] void ChangeUntilKilled(const std::string& path, const test::Generations& generations) {
    std::unique_ptr<SavableAPI> store =
        SavableAPI::Open({path}, std::make_shared<DesktopFileInterface>(), std::chrono::milliseconds(1)).Store;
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

// A store killed at any moment, even in the middle of a write, must leave a file that loads and holds
// a state the store really had: never a torn file, never a mix of two snapshots, never a step back.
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
    std::uniform_int_distribution<int> lifetimeMicros(0, 15'000);

    std::int64_t previous = generations.Slots();
    int kills = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(6);
    while (kills < 250 && std::chrono::steady_clock::now() < deadline) {
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ChangeUntilKilled(path, generations);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(lifetimeMicros(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the child stopped on its own, status " << status;
        ++kills;

        SavableOpenResult loaded = SavableAPI::Open({path}, files);
        ASSERT_TRUE(loaded.Store) << "after kill " << kills << ": " << loaded.Error;
        std::optional<std::int64_t> state = generations.StepsOf(loaded.Store->DataSource());
        ASSERT_TRUE(state) << "after kill " << kills << " the file holds a state the store never had";
        ASSERT_GE(*state, previous) << "after kill " << kills << " the file went back in time";
        previous = *state;
    }
    EXPECT_GE(kills, 20);
    EXPECT_GT(previous, generations.Slots()) << "the children never got a write through";
}

} // namespace
} // namespace holdout
