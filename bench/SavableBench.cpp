// What the savable store costs the caller's thread: every get and save is a lock plus a linear scan, so
// the cost grows with the number of keys of that type. 10 and 100 keys bracket what the store is meant
// for. The background writer runs as in the game but writes into memory, so no disk time is measured;
// BM_WriterSnapshot is the writer's own work per write.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/save/SavableAPI.h"
#include "framework/save/SavableFormat.h"

namespace holdout {
namespace {

class DiscardingFile final : public IFileInterface {
public:
    void WriteBytes(const std::string&, std::span<const std::uint8_t>) override {}
    std::vector<std::uint8_t> ReadBytes(const std::string&) override { return {}; }
};

std::unique_ptr<SavableAPI> StoreWithKeys(int keys) {
    SavableOpenResult opened = SavableAPI::Open({"bench.bin"}, std::make_shared<DiscardingFile>());
    if (!opened.Store) {
        throw std::runtime_error(opened.Error);
    }
    for (int key = 0; key < keys; ++key) {
        auto id = static_cast<std::uint16_t>(key);
        opened.Store->SaveInt(id, key);
        opened.Store->SaveString(id, "value of key " + std::to_string(key));
    }
    return std::move(opened.Store);
}

// Cycles through every key, so the figure is the average scan, not the best case.
class KeyCycle {
public:
    explicit KeyCycle(int keys) : _keys(static_cast<std::uint16_t>(keys)) {}
    std::uint16_t Next() {
        _next = static_cast<std::uint16_t>(_next + 1 == _keys ? 0 : _next + 1);
        return _next;
    }

private:
    std::uint16_t _keys;
    std::uint16_t _next = 0;
};

void BM_GetInt(benchmark::State& state) {
    auto store = StoreWithKeys(static_cast<int>(state.range(0)));
    KeyCycle ids(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(store->GetInt(ids.Next(), -1));
    }
}
BENCHMARK(BM_GetInt)->Arg(10)->Arg(100);

void BM_SaveIntOverwrite(benchmark::State& state) {
    auto store = StoreWithKeys(static_cast<int>(state.range(0)));
    KeyCycle ids(static_cast<int>(state.range(0)));
    std::int32_t value = 0;
    for (auto _ : state) {
        store->SaveInt(ids.Next(), ++value);
    }
}
BENCHMARK(BM_SaveIntOverwrite)->Arg(10)->Arg(100);

// A new key appends and a delete rebuilds the arrays: the dearest pair of changes.
void BM_SaveNewIntThenDelete(benchmark::State& state) {
    auto store = StoreWithKeys(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        store->SaveInt(0xFFFF, 1);
        store->DeleteInt(0xFFFF);
    }
}
BENCHMARK(BM_SaveNewIntThenDelete)->Arg(10)->Arg(100);

void BM_GetString(benchmark::State& state) {
    auto store = StoreWithKeys(static_cast<int>(state.range(0)));
    KeyCycle ids(static_cast<int>(state.range(0)));
    const std::string fallback;
    for (auto _ : state) {
        benchmark::DoNotOptimize(store->GetString(ids.Next(), fallback));
    }
}
BENCHMARK(BM_GetString)->Arg(10)->Arg(100);

void BM_SaveStringOverwrite(benchmark::State& state) {
    auto store = StoreWithKeys(static_cast<int>(state.range(0)));
    KeyCycle ids(static_cast<int>(state.range(0)));
    const std::string text = "2024-05-01T10:00:00Z";
    for (auto _ : state) {
        store->SaveString(ids.Next(), text);
    }
}
BENCHMARK(BM_SaveStringOverwrite)->Arg(10)->Arg(100);

// The writer's work for one write: copy the store under its lock and encode it.
void BM_WriterSnapshot(benchmark::State& state) {
    auto store = StoreWithKeys(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(SavableFormat::Write(store->DataSource()));
    }
}
BENCHMARK(BM_WriterSnapshot)->Arg(10)->Arg(100);

} // namespace
} // namespace holdout
