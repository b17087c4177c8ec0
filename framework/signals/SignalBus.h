#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "framework/signals/ActualPointerToMethod.h"
#include "framework/signals/ISignal.h"
#include "framework/signals/SignalMethod.h"
#include "framework/signals/SignalType.h"

namespace holdout {

// The scene's publish/subscribe channel. Records are keyed by their type, delivered synchronously in
// subscription order, and copied for each receiver. Every operation returns the bus for chaining.
//
//     _signalBus->Sub(*this, &Hero::OnPause).Sub<Revive>(*this, [this](Revive r) { _lives = r.lives; });
//     _signalBus->Fire(Pause{.paused = true});
//
// Changing the subscriptions of a type while that type is being delivered is safe: a subscription
// added then is not called for the record under way (it hears the next one), and one removed then is
// not called any more, even later in the same delivery. Nested fires run to their end first.
class SignalBus final : public Object {
public:
    SignalBus() = default;
    ~SignalBus() override;
    SignalBus(const SignalBus&) = delete;
    SignalBus& operator=(const SignalBus&) = delete;

    // A method of the target, `void Method(T)` or `void Method(const T&)`: `bus.Sub(*this, &Hero::OnPause)`.
    template <typename Target, SignalHandlerOf<Target> F> SignalBus& Sub(Target& target, F method) {
        return Sub(SignalType::Of<typename SignalHandlerTraits<F>::Record>(), target, SignalMethod::Of(method));
    }
    // The same with the record type spelt out: `bus.Sub<Pause>(*this, &Hero::OnPause)`.
    template <SignalRecord T, typename Target, SignalHandlerOfRecord<Target, T> F>
    SignalBus& Sub(Target& target, F method) {
        return Sub(SignalType::Of<T>(), target, SignalMethod::Of(method));
    }
    // A callback on behalf of a behaviour: skipped once that behaviour is destroyed. There is no way to
    // remove it one by one; it goes with the bus (or with Clear).
    template <SignalRecord T> SignalBus& Sub(Behaviour& target, std::function<void(T)> callback) {
        return Sub(SignalType::Of<T>(), target, SignalMethod::Of<T>(std::move(callback)));
    }
    // Untyped form, for the container: `info` must handle records of `type` and belong to `obj`'s class.
    SignalBus& Sub(SignalType type, Behaviour& obj, SignalMethod info);

    // Delivers a copy of `data` to every subscriber of T, in subscription order.
    template <SignalRecord T> SignalBus& Fire(T data) {
        // The game's main message path: kept inline and free of locks, lookups and allocation.
        const std::uint32_t id = SignalTypeId<T>();
        List* list = id < _dictionary.size() ? _dictionary[id].get() : nullptr;
        if (list == nullptr) {
            ListFor(SignalType::Of<T>());
            return *this;
        }
        if (list->entries.empty()) {
            return *this;
        }
        // Entries neither move nor die while depth > 0 (see Sub, UnSub, Clear), so the walk keeps plain
        // pointers and the bound it started with. CallAll never throws, so depth always comes back.
        // Depth is restored from a saved value rather than decremented: a read-modify-write on both
        // sides of the walk chains every fire to the one before and costs more than the delivery.
        const int outer = list->depth;
        list->depth = outer + 1;
        const ActualPointerToMethod* entry = list->entries.data();
        const ActualPointerToMethod* const end = entry + list->entries.size();
        for (; entry != end; ++entry) {
            entry->CallAll(data);
        }
        list->depth = outer;
        if (outer == 0 && list->unsettled) {
            Settle(*list);
        }
        return *this;
    }

    // Removes every subscription of `type` made for this object with this method, duplicates included.
    SignalBus& UnSub(SignalType type, const Behaviour& obj, const SignalMethod& info);
    template <typename Target, SignalHandlerOf<Target> F> SignalBus& UnSub(const Target& obj, F method) {
        return UnSub(SignalType::Of<typename SignalHandlerTraits<F>::Record>(), obj, SignalMethod::Of(method));
    }

    // Drops every subscription of every type.
    SignalBus& Clear();
    SignalBus& Dispose() { return Clear(); }

    // Subscriptions of a type still in force, destroyed subscribers included (they are skipped, not pruned).
    std::size_t SubscriptionCount(SignalType type) const;
    template <SignalRecord T> std::size_t SubscriptionCount() const { return SubscriptionCount(SignalType::Of<T>()); }

private:
    struct List {
        explicit List(SignalType t) : type(t) {}
        SignalType type;
        std::vector<ActualPointerToMethod> entries;
        // Made while this type was being delivered; joins `entries` when the outermost delivery ends.
        std::vector<ActualPointerToMethod> pending;
        int depth = 0;          // deliveries of this type under way; nested fires of the same type stack up
        bool unsettled = false; // pending entries to add or removed ones to drop once the walk ends
    };

    List& ListFor(SignalType type);
    List* Existing(SignalType type) const;
    void Settle(List& list);

    // Indexed by SignalTypeId. Lists are boxed so a list being walked stays put when new types arrive.
    std::vector<std::unique_ptr<List>> _dictionary;
};

} // namespace holdout
