/*
 * Keeps the subscriptions of each signal type and lets them change while a delivery is running.
 * _dictionary is indexed by type id, and each List holds active entries plus pending ones. While a
 * list's depth is above zero its entries are neither added nor erased: Sub queues in pending,
 * UnSub and Clear disarm in place, and unsettled records that Settle has work to do.
 */
#include "framework/signals/SignalBus.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace holdout {

SignalBus::~SignalBus() = default;

// Needs a non-empty type. Id 5 on a dictionary of three slots grows it to six. Growing moves only
// the pointers, so references to existing lists stay valid.
SignalBus::List& SignalBus::ListFor(SignalType type) {
    if (type.Id() >= _dictionary.size()) {
        _dictionary.resize(type.Id() + 1);
    }
    std::unique_ptr<List>& slot = _dictionary[type.Id()];
    if (!slot) {
        slot = std::make_unique<List>(type);
    }
    return *slot;
}

// Looks up without creating: null for an empty type, an id past the end or a slot not filled yet.
SignalBus::List* SignalBus::Existing(SignalType type) const {
    return (!type.IsEmpty() && type.Id() < _dictionary.size()) ? _dictionary[type.Id()].get() : nullptr;
}

SignalBus& SignalBus::Sub(SignalType type, Behaviour& obj, SignalMethod info) {
    if (type.IsEmpty()) {
        Log::Error("A subscription of {} on '{}' names no signal type", obj.TypeName(), obj.GetGameObject().Name());
        return *this;
    }
    if (!info.Type().IsEmpty() && !(info.Type() == type)) {
        Log::Error("A handler of {} cannot be subscribed to {} ({} on '{}')", info.Type().Name(), type.Name(),
                   obj.TypeName(), obj.GetGameObject().Name());
        return *this;
    }
    // An empty handler is accepted here; delivery skips its entry.
    if (!info.IsEmpty() && !info.CanCall(obj)) {
        Log::Error("The {} handler given for {} on '{}' is a method of another class", type.Name(), obj.TypeName(),
                   obj.GetGameObject().Name());
        return *this;
    }
    // Duplicates are not looked for: the same pair subscribed twice gets two entries, and one
    // UnSub removes every match.
    List& list = ListFor(type);
    // Appending to a list that is being walked could move the entry whose handler is running.
    if (list.depth > 0) {
        list.pending.emplace_back(obj, std::move(info));
        list.unsettled = true;
    } else {
        list.entries.emplace_back(obj, std::move(info));
    }
    return *this;
}

SignalBus& SignalBus::UnSub(SignalType type, const Behaviour& obj, const SignalMethod& info) {
    List* list = Existing(type);
    if (list == nullptr) {
        return *this;
    }
    const auto same = [&](const ActualPointerToMethod& entry) { return entry.IsSame(obj, info); };
    // Pending entries are not part of the walk, so they can be erased at once even during a
    // delivery.
    std::erase_if(list->pending, same);
    if (list->depth > 0) {
        for (ActualPointerToMethod& entry : list->entries) {
            if (same(entry)) {
                // Erasing would shift the entries under the walk and could destroy the handler
                // that is running.
                entry.Disarm();
                list->unsettled = true;
            }
        }
    } else {
        std::erase_if(list->entries, same);
    }
    return *this;
}

SignalBus& SignalBus::Clear() {
    for (const std::unique_ptr<List>& list : _dictionary) {
        if (!list) {
            continue;
        }
        list->pending.clear();
        if (list->depth > 0) {
            for (ActualPointerToMethod& entry : list->entries) {
                entry.Disarm();
            }
            list->unsettled = true;
        } else {
            list->entries.clear();
        }
    }
    return *this;
}

std::size_t SignalBus::SubscriptionCount(SignalType type) const {
    const List* list = Existing(type);
    if (list == nullptr) {
        return 0;
    }
    // Disarmed entries still sit in the vector and are left out: three entries with one disarmed,
    // plus two pending, count as four. Subscribers destroyed without unsubscribing are still
    // counted.
    const auto live = std::count_if(list->entries.begin(), list->entries.end(),
                                    [](const ActualPointerToMethod& entry) { return !entry.IsRemoved(); });
    return static_cast<std::size_t>(live) + list->pending.size();
}

// Call only once no walk of this list is left, as it erases and may reallocate entries. Pending
// ones go to the end, so later subscribers stay behind earlier ones.
void SignalBus::Settle(List& list) {
    list.unsettled = false;
    std::erase_if(list.entries, [](const ActualPointerToMethod& entry) { return entry.IsRemoved(); });
    if (!list.pending.empty()) {
        list.entries.insert(list.entries.end(), std::make_move_iterator(list.pending.begin()),
                            std::make_move_iterator(list.pending.end()));
        list.pending.clear();
    }
}

} // namespace holdout
