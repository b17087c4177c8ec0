// One fire delivered to 1, 8 and 64 subscribers, through the game's bus and through the alternatives it
// was measured against. The "per_delivery" counter is the time of one fire divided by the subscribers.
#include <functional>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <benchmark/benchmark.h>
#include <boost/signals2.hpp>

#include "engine/core/Engine.h"
#include "framework/signals/SignalBus.h"

namespace holdout {
namespace {

struct Ping {
    using Signal = ISignal;
    int value = 0;
    float strength = 0.0f;
};

class Listener : public Behaviour {
public:
    void OnPing(Ping ping) { _sum += ping.value; }
    long Sum() const { return _sum; }

private:
    long _sum = 0;
};

void CountDeliveries(benchmark::State& state) {
    state.counters["per_delivery"] =
        benchmark::Counter(static_cast<double>(state.range(0)),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The floor: the same handler called through a virtual function of an interface. Two implementations,
// so the compiler cannot guess the target and call it directly.
class IReceiver {
public:
    virtual ~IReceiver() = default;
    virtual void OnPing(Ping ping) = 0;
};
class ReceiverA : public IReceiver {
public:
    void OnPing(Ping ping) override { sum += ping.value; }
    long sum = 0;
};
class ReceiverB : public IReceiver {
public:
    void OnPing(Ping ping) override { sum -= ping.value; }
    long sum = 0;
};

void VirtualCall(benchmark::State& state) {
    std::vector<std::unique_ptr<IReceiver>> receivers;
    receivers.reserve(static_cast<std::size_t>(state.range(0)));
    for (int i = 0; i < state.range(0); ++i) {
        receivers.push_back(i % 2 == 0 ? std::unique_ptr<IReceiver>(std::make_unique<ReceiverA>())
                                       : std::unique_ptr<IReceiver>(std::make_unique<ReceiverB>()));
    }
    std::vector<IReceiver*> targets;
    targets.reserve(receivers.size());
    for (auto& r : receivers) {
        targets.push_back(r.get());
    }
    int value = 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(targets.data());
        const Ping ping{.value = value++, .strength = 1.0f};
        for (IReceiver* target : targets) {
            target->OnPing(ping);
        }
        benchmark::ClobberMemory();
    }
    CountDeliveries(state);
}

// What a first version of the bus usually looks like: a hash map from type_index to callbacks, each
// checking that its behaviour is still alive.
class TypeIndexBus {
public:
    template <typename T, typename C> void Sub(C& target, void (C::*method)(T)) {
        _map[std::type_index(typeid(T))].push_back({Ref<Behaviour>(&target), [&target, method](const void* data) {
                                                        (target.*method)(*static_cast<const T*>(data));
                                                    }});
    }
    template <typename T> void Fire(T data) {
        auto it = _map.find(std::type_index(typeid(T)));
        if (it == _map.end()) {
            return;
        }
        for (const Entry& entry : it->second) {
            if (entry.target) {
                entry.call(&data);
            }
        }
    }

private:
    struct Entry {
        Ref<Behaviour> target;
        std::function<void(const void*)> call;
    };
    std::unordered_map<std::type_index, std::vector<Entry>> _map;
};

struct Listeners {
    explicit Listeners(int count) {
        for (int i = 0; i < count; ++i) {
            all.push_back(&scene.CreateGameObject("Listener").AddComponent<Listener>());
        }
    }
    Engine engine;
    Scene& scene = engine.LoadEmptyScene();
    std::vector<Listener*> all;
};

// The game's bus and the naive one are subscribed and fired the same way.
template <typename Bus> void BusDelivery(benchmark::State& state) {
    Listeners listeners(static_cast<int>(state.range(0)));
    Bus bus;
    for (Listener* l : listeners.all) {
        bus.Sub(*l, &Listener::OnPing);
    }
    int value = 1;
    for (auto _ : state) {
        bus.Fire(Ping{.value = value++, .strength = 1.0f});
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(listeners.all.front()->Sum());
    CountDeliveries(state);
}

template <typename Signal> void BoostSignals2(benchmark::State& state) {
    Listeners listeners(static_cast<int>(state.range(0)));
    Signal signal;
    for (Listener* l : listeners.all) {
        signal.connect([l](Ping ping) { l->OnPing(ping); });
    }
    int value = 1;
    for (auto _ : state) {
        signal(Ping{.value = value++, .strength = 1.0f});
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(listeners.all.front()->Sum());
    CountDeliveries(state);
}

using BoostSignal = boost::signals2::signal<void(Ping)>;
// The same without the per-signal mutex, which a single-threaded game does not need.
using BoostSignalNoLock =
    boost::signals2::signal_type<void(Ping), boost::signals2::keywords::mutex_type<boost::signals2::dummy_mutex>>::type;

void Subscribers(benchmark::internal::Benchmark* b) {
    b->Arg(1)->Arg(8)->Arg(64);
}

BENCHMARK(VirtualCall)->Apply(Subscribers);
BENCHMARK_TEMPLATE(BusDelivery, SignalBus)->Name("HoldoutSignalBus")->Apply(Subscribers);
BENCHMARK_TEMPLATE(BusDelivery, TypeIndexBus)->Name("NaiveTypeIndexBus")->Apply(Subscribers);
BENCHMARK_TEMPLATE(BoostSignals2, BoostSignal)->Name("BoostSignals2")->Apply(Subscribers);
BENCHMARK_TEMPLATE(BoostSignals2, BoostSignalNoLock)->Name("BoostSignals2NoLock")->Apply(Subscribers);

} // namespace
} // namespace holdout
