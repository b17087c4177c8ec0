#pragma once

#include <algorithm>
#include <concepts>
#include <cstddef>
#include <deque>
#include <type_traits>

#include "engine/core/Object.h"
#include "framework/pools/IPoolObject.h"
#include "framework/pools/PoolRegistry.h"

namespace holdout {

class Engine;

// Makes a new element when the pool has none, e.g. from a template:
// `[&] { return _resourceTemplate.Instantiate(scene, position, rotation).GetComponent<Resource>(); }`.
template <typename F, typename T>
concept PoolFactory = std::invocable<F&> && std::convertible_to<std::invoke_result_t<F&>, T*>;

// One first-in first-out free list per element type and engine: `Pool<Resource>::Of(engine)`.
//
// Entries are checked references. A parked object whose scene was unloaded without anyone clearing the
// list reads empty and is passed over, never touched.
template <typename T>
requires std::derived_from<T, IPoolObject> && std::derived_from<T, Object>
class Pool final : public PoolRegistry::Storage {
public:
    static Pool& Of(Engine& engine) { return PoolRegistry::Of(engine).template Get<Pool>(); }

    // The oldest parked object, told it leaves the pool; with nothing parked, whatever `factory` makes,
    // as it comes (it was never in the pool, so it is not told it left).
    template <PoolFactory<T> Factory> T* GetFromPool(Factory&& factory) {
        while (!_pool.empty()) {
            const Ref<T> oldest = _pool.front();
            _pool.pop_front();
            if (T* object = oldest.Get()) {
                object->OnExitPool();
                return object;
            }
        }
        return factory();
    }

    // Parking twice keeps one entry; the object is still told both times.
    void SetInPool(T& object) {
        object.OnEnterPool();
        if (std::find(_pool.begin(), _pool.end(), &object) == _pool.end()) {
            _pool.emplace_back(&object);
        }
    }

    // Forgets every entry; the parked objects themselves are left as they are.
    void ForceClearAll() { _pool.clear(); }

    // Parked objects that still exist.
    std::size_t Count() const {
        return static_cast<std::size_t>(
            std::count_if(_pool.begin(), _pool.end(), [](const Ref<T>& r) { return !r.IsEmpty(); }));
    }

private:
    std::deque<Ref<T>> _pool;
};

} // namespace holdout
