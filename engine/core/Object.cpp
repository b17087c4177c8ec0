#include "engine/core/Object.h"

#include <atomic>

namespace holdout {
namespace {
std::uint64_t NextInstanceId() {
    // Ids only need to be unique and increasing; objects are created on the main thread,
    // but the save thread's tests create stores too, so keep it atomic.
    static std::atomic<std::uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}
} // namespace

Object::Object() : _lifetime(std::make_shared<Lifetime>()), _instanceId(NextInstanceId()) {}

Object::~Object() {
    _lifetime->alive = false;
}

} // namespace holdout
