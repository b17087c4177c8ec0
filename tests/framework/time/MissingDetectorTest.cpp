/*
 * Checks that MissingDetector tells its handlers how many seconds passed unseen between two
 * updates. A detector joins a TimeService when built; each UpdateFromMono makes it compare the
 * clock with the moment saved under its key, report a gap of more than one second, and save the
 * current moment. TestClock moves only when a test moves it, so the gaps are exact. The saved
 * moment lives in a store over an in-memory file, which lets a test close and reopen the game.
 */
#include <chrono>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "framework/save/SavableAPI.h"
#include "framework/time/MissingDetector.h"
#include "framework/time/TimeService.h"
#include "tests/framework/save/MemoryFile.h"
#include "tests/framework/time/TestClock.h"

namespace holdout {
namespace {

using namespace std::chrono_literals;
using test::MemoryFile;
using test::TestClock;

constexpr const char* Path = "/saves/clock.bin";
constexpr std::uint16_t Key = 3;
// The writer only writes when Dispose flushes it.
constexpr std::chrono::hours Never{1};

// Keeps its own reports, and can also append its name to a list shared with other handlers, which
// shows the order of calls between them. Without a list only the reports are kept.
class RecordingHandler final : public IMissingHandler {
public:
    explicit RecordingHandler(std::vector<int>* order = nullptr, int name = 0) : _order(order), _name(name) {}
    void OnMissing(double secondMissing) override {
        reports.push_back(secondMissing);
        if (_order != nullptr) {
            _order->push_back(_name);
        }
    }
    std::vector<double> reports;

private:
    std::vector<int>* _order;
    int _name;
};

class MissingDetectorTest : public ::testing::Test {
protected:
    std::unique_ptr<SavableAPI> OpenStore() {
        auto opened = SavableAPI::Open({Path}, file, Never);
        // EXPECT and not ASSERT, because the ASSERT macros return without a value and this
        // function has to return one.
        EXPECT_TRUE(opened.Store) << opened.Error;
        return std::move(opened.Store);
    }

    // The file must be declared before the store, whose initializer calls OpenStore and uses it.
    std::shared_ptr<MemoryFile> file = std::make_shared<MemoryFile>();
    std::unique_ptr<SavableAPI> store = OpenStore();
    TimeService timeService;
    TestClock clock{LocalDateTime::FromCivil(2024, 3, 10, 12, 0, 0)};
    RecordingHandler handler;
};

TEST_F(MissingDetectorTest, ReportsOnlyGapsOfMoreThanASecond) {
    struct Case {
        const char* what;
        Ticks gap;
        std::optional<double> reported;
    };
    const Case cases[] = {
        {"a frame", 16ms, std::nullopt},
        {"a stall of exactly one second", 1s, std::nullopt},
        {"one tick over a second", Ticks(1s) + Ticks(1), 1.0000001},
        {"an hour-long suspension", 1h, 3600.0},
        {"three days closed", 72h + 5min, 259'500.0},
        {"the clock set back an hour", -Ticks(1h), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Service and detector are new for each case, but store, clock and handler carry over. The
        // first update therefore brings the saved moment up to the clock, and the reports of the
        // previous case are cleared before the gap under test.
        TimeService service;
        MissingDetector detector(*store, service, Key, clock);
        detector.Register(handler);
        service.UpdateFromMono(0.016f); // sets the moment to compare with
        handler.reports.clear();

        // The gap comes from the clock alone; the frame time passed to the service stays at 0.016
        // throughout.
        clock.Advance(c.gap);
        service.UpdateFromMono(0.016f);
        if (c.reported) {
            ASSERT_EQ(handler.reports.size(), 1u);
            EXPECT_DOUBLE_EQ(handler.reports[0], *c.reported);
        } else {
            EXPECT_TRUE(handler.reports.empty());
        }
        EXPECT_EQ(store->GetLong(Key, 0), clock.Now().TicksSinceYearOne()) << "every update stores now";
    }
}

TEST_F(MissingDetectorTest, TheFirstUpdateEverReportsNothing) {
    MissingDetector detector(*store, timeService, Key, clock);
    detector.Register(handler);
    timeService.UpdateFromMono(0.016f);
    EXPECT_TRUE(handler.reports.empty());
    EXPECT_EQ(store->GetLong(Key, 0), clock.Now().TicksSinceYearOne());
}

TEST_F(MissingDetectorTest, FramesWithinASecondReportNothingEvenAcrossMidnight) {
    clock.Set(LocalDateTime::FromCivil(2024, 3, 10, 23, 59, 58));
    MissingDetector detector(*store, timeService, Key, clock);
    detector.Register(handler);
    for (int frame = 0; frame < 240; ++frame) { // four seconds at 60 frames a second
        timeService.UpdateFromMono(1.0f / 60.0f);
        // The division truncates to 166,666 ticks, so 240 frames make 39,999,840 ticks, just under
        // four seconds. That still carries 23:59:58 past midnight to day 11.
        clock.Advance(Ticks(1s) / 60);
    }
    EXPECT_TRUE(handler.reports.empty());
    EXPECT_EQ(clock.Now().Day(), 11);
}

TEST_F(MissingDetectorTest, TheTimeTheGameWasClosedIsReportedOnTheFirstFrameOfTheNextRun) {
    clock.Set(LocalDateTime::FromCivil(2024, 3, 10, 23, 30, 0));
    {
        MissingDetector detector(*store, timeService, Key, clock);
        timeService.UpdateFromMono(0.016f);
    }
    store->Dispose(); // the game quits; the writer flushes the moment to the file
    store.reset();

    clock.Set(LocalDateTime::FromCivil(2024, 3, 13, 8, 0, 0)); // several days later, past several midnights
    store = OpenStore();
    MissingDetector detector(*store, timeService, Key, clock);
    detector.Register(handler);
    timeService.UpdateFromMono(0.016f);
    ASSERT_EQ(handler.reports.size(), 1u);
    // From 10 March 23:30 to 13 March 08:00 is two days and 8.5 hours, or 203,400 seconds.
    EXPECT_DOUBLE_EQ(handler.reports[0], (2 * 24 + 8.5) * 3600.0);
}

TEST_F(MissingDetectorTest, HandlersAreToldInRegistrationOrderAndCanLeave) {
    std::vector<int> order;
    RecordingHandler first(&order, 1);
    RecordingHandler second(&order, 2);
    MissingDetector detector(*store, timeService, Key, clock);
    detector.Register(second);
    detector.Register(first);
    // Registering a handler twice makes it run twice per report. UnRegister below takes out only
    // the earliest entry: 2, 1, 2 becomes 1, 2, whereas dropping the last would leave 2, 1.
    detector.Register(second);
    timeService.UpdateFromMono(0.016f);
    clock.Advance(10s);
    timeService.UpdateFromMono(0.016f);
    EXPECT_EQ(order, (std::vector<int>{2, 1, 2}));

    detector.UnRegister(second);
    order.clear();
    clock.Advance(10s);
    timeService.UpdateFromMono(0.016f);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

TEST_F(MissingDetectorTest, LeavesTheTimeServiceWhenDestroyed) {
    {
        MissingDetector detector(*store, timeService, Key, clock);
        EXPECT_EQ(timeService.Updaters().size(), 1u);
    }
    EXPECT_TRUE(timeService.Updaters().empty());
    timeService.UpdateFromMono(0.016f); // must not reach the destroyed detector
}

TEST_F(MissingDetectorTest, ADamagedStoredMomentDoesNotOverflowAndIsReplaced) {
    store->SaveLong(Key, std::numeric_limits<std::int64_t>::min());
    MissingDetector detector(*store, timeService, Key, clock);
    detector.Register(handler);
    timeService.UpdateFromMono(0.016f);
    ASSERT_EQ(handler.reports.size(), 1u);
    // The true difference does not fit in 64 bits and would turn negative if it wrapped, so a
    // positive report shows that it did not.
    EXPECT_GT(handler.reports[0], 0.0);

    handler.reports.clear();
    // 16 ms is under the threshold, so silence here proves that the previous update overwrote the
    // damaged value.
    clock.Advance(16ms);
    timeService.UpdateFromMono(0.016f);
    EXPECT_TRUE(handler.reports.empty()) << "the next frame compares with a sane moment again";
}

TEST_F(MissingDetectorTest, KeepsItsMomentUnderItsOwnKeyOnly) {
    // Neighbours the detector must leave alone: the next key among the 64-bit values, and the same
    // key among the 32-bit ones.
    store->SaveLong(Key + 1, 42);
    store->SaveInt(Key, 7);
    MissingDetector detector(*store, timeService, Key, clock);
    timeService.UpdateFromMono(0.016f);
    EXPECT_EQ(store->GetLong(Key + 1, 0), 42);
    EXPECT_EQ(store->GetInt(Key, 0), 7) << "the 32-bit section is a separate key space";
}

} // namespace
} // namespace holdout
