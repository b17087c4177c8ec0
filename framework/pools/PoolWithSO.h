#pragma once

#include <algorithm>
#include <concepts>
#include <cstddef>
#include <deque>
#include <functional>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "framework/pools/IPoolObject.h"
#include "framework/pools/PoolRegistry.h"

namespace holdout {

class Engine;

// Free lists keyed by an identifier, typically the configuration asset the objects were made from:
// `PoolWithSO<PickupConfig, Pickup>::Of(engine)`. Identifiers are compared by address, never by value.
// Entries are checked references, as in Pool.
template <typename Q, typename T>
requires std::derived_from<T, IPoolObject> && std::derived_from<T, Object>
class PoolWithSO final : public PoolRegistry::Storage {
public:
    struct PoolObj {
        const Q* Id = nullptr;
        std::deque<Ref<T>> List;
    };
    // Takes no argument and returns nothing: it must park at least one object for the id (SetInPool).
    using Refill = std::function<void()>;

    static PoolWithSO& Of(Engine& engine) { return PoolRegistry::Of(engine).template Get<PoolWithSO>(); }

    // The first parked object of `id`, told it leaves the pool. `refill` runs when the id was never
    // parked, and again when its list has run dry. A refill that parks nothing leaves no object to hand
    // out: that is logged and null returned rather than taken from an empty list.
    T* GetFromPool(const Q* id, const Refill& refill) {
        if (Find(id) == nullptr) {
            RunRefill(refill);
            if (Find(id) == nullptr) {
                return RefillFailed();
            }
        }
        if (Live(*Find(id)).empty()) {
            RunRefill(refill); // may add records, so the record is looked up again below
        }
        PoolObj* record = Find(id);
        if (record == nullptr || Live(*record).empty()) {
            return RefillFailed();
        }
        T* object = record->List.front().Get();
        record->List.pop_front();
        object->OnExitPool();
        return object;
    }

    void SetInPool(const Q* id, T& object) {
        object.OnEnterPool();
        PoolObj* record = Find(id);
        if (record == nullptr) {
            _pool.push_back(PoolObj{id, {Ref<T>(&object)}});
            return;
        }
        if (std::find(record->List.begin(), record->List.end(), &object) == record->List.end()) {
            record->List.emplace_back(&object);
        }
    }

    void ForceClearAll() { _pool.clear(); }

    // Parked objects of `id` that still exist.
    std::size_t Count(const Q* id) const {
        const PoolObj* record = Find(id);
        if (record == nullptr) {
            return 0;
        }
        return static_cast<std::size_t>(
            std::count_if(record->List.begin(), record->List.end(), [](const Ref<T>& r) { return !r.IsEmpty(); }));
    }

private:
    PoolObj* Find(const Q* id) {
        auto it = std::find_if(_pool.begin(), _pool.end(), [id](const PoolObj& r) { return r.Id == id; });
        return it == _pool.end() ? nullptr : &*it;
    }
    const PoolObj* Find(const Q* id) const {
        auto it = std::find_if(_pool.begin(), _pool.end(), [id](const PoolObj& r) { return r.Id == id; });
        return it == _pool.end() ? nullptr : &*it;
    }

    // Drops the entries of objects that no longer exist; what remains can be handed out.
    static std::deque<Ref<T>>& Live(PoolObj& record) {
        std::erase_if(record.List, [](const Ref<T>& r) { return r.IsEmpty(); });
        return record.List;
    }

    static void RunRefill(const Refill& refill) {
        if (refill) {
            refill();
        }
    }

    static T* RefillFailed() {
        Log::Error("PoolWithSO: the refill parked nothing for the requested id, so there is nothing to hand out");
        return nullptr;
    }

    std::vector<PoolObj> _pool;
};

} // namespace holdout
