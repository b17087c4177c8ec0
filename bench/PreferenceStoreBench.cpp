// The game writes a preference at the moment of each change (the purse on every pickup), so one committed
// write has to stay well inside a frame: the budget is under 20 µs median. Run with repetitions and read the
// median line, e.g. PreferenceStoreBench --benchmark_repetitions=9.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/prefs/SqlitePreferenceStore.h"

namespace holdout {
namespace {

// A store in a private folder that is gone again when the benchmark ends. The folder sits under the
// system temporary folder: point TMPDIR at the disk the game's data folder lives on to measure that one.
class BenchStore {
public:
    BenchStore()
        : _folder(std::filesystem::temp_directory_path() /
                  fmt::format("holdout-prefs-bench-{}-{:08x}", ::getpid(), std::random_device{}())) {
        std::string error;
        _store = SqlitePreferenceStore::Open(_folder / "prefs.db", &error);
        if (!_store) {
            throw std::runtime_error(error);
        }
    }
    ~BenchStore() {
        _store.reset();
        std::error_code ignored;
        std::filesystem::remove_all(_folder, ignored);
    }
    BenchStore(const BenchStore&) = delete;
    BenchStore& operator=(const BenchStore&) = delete;
    BenchStore(BenchStore&&) = delete;
    BenchStore& operator=(BenchStore&&) = delete;

    SqlitePreferenceStore& Store() { return *_store; }

private:
    std::filesystem::path _folder;
    std::unique_ptr<SqlitePreferenceStore> _store;
};

// Google Benchmark's own "median" is the median of per-run means, and a mean folds in the rare WAL
// checkpoint (two fsyncs every thousand writes). The budget is about the single write, so each one is also
// timed on its own and the per-write median, 99th percentile and worst case are reported as counters.
class WriteTimes {
public:
    explicit WriteTimes(benchmark::State& state) : _state(state) {}
    ~WriteTimes() {
        if (_times.empty()) {
            return;
        }
        std::sort(_times.begin(), _times.end());
        auto at = [&](double fraction) {
            return _times[static_cast<std::size_t>(fraction * static_cast<double>(_times.size() - 1))];
        };
        _state.counters["median_us"] = at(0.5);
        _state.counters["p99_us"] = at(0.99);
        _state.counters["max_us"] = _times.back();
    }
    WriteTimes(const WriteTimes&) = delete;
    WriteTimes& operator=(const WriteTimes&) = delete;
    WriteTimes(WriteTimes&&) = delete;
    WriteTimes& operator=(WriteTimes&&) = delete;

    template <typename Write> void Time(Write&& write) {
        auto start = std::chrono::steady_clock::now();
        write();
        auto end = std::chrono::steady_clock::now();
        _times.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    }

private:
    benchmark::State& _state;
    std::vector<double> _times;
};

// The budgeted case: one SetInt of a changing value, committed before it returns.
void BM_SetInt(benchmark::State& state) {
    BenchStore bench;
    for (int i = 0; i < 100; ++i) {
        bench.Store().SetInt(fmt::format("stage{}bestWave", i), i);
    }
    WriteTimes times(state);
    int money = 0;
    for (auto _ : state) {
        times.Time([&] { bench.Store().SetInt("PlayerMoney", ++money); });
    }
}
BENCHMARK(BM_SetInt)->Unit(benchmark::kMicrosecond);

// The inventory is written as a whole JSON text each time it changes.
void BM_SetStringInventoryJson(benchmark::State& state) {
    BenchStore bench;
    std::string json = "[";
    for (int i = 0; i < 40; ++i) {
        json += fmt::format(R"({}{{"id":{},"stage":{},"equipped":false}})", i == 0 ? "" : ",", i, i % 5);
    }
    json += "]";
    WriteTimes times(state);
    int change = 0;
    for (auto _ : state) {
        json[json.size() - 3] = static_cast<char>('a' + (++change % 26));
        times.Time([&] { bench.Store().SetString("data", json); });
    }
    state.counters["bytes"] = static_cast<double>(json.size());
}
BENCHMARK(BM_SetStringInventoryJson)->Unit(benchmark::kMicrosecond);

// Reads go straight to SQLite rather than to a cache; this is what that costs.
void BM_GetInt(benchmark::State& state) {
    BenchStore bench;
    for (int i = 0; i < 100; ++i) {
        bench.Store().SetInt(fmt::format("stage{}bestWave", i), i);
    }
    int i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(bench.Store().GetInt(i % 2 == 0 ? "stage42bestWave" : "stage7bestWave"));
        ++i;
    }
}
BENCHMARK(BM_GetInt)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace holdout
