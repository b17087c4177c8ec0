/*
 * Ties each PoolRegistry to its engine by asking GetOrAddSystem for it.
 */
#include "framework/pools/PoolRegistry.h"

#include "framework/utils/EngineSystems.h"

namespace holdout {

PoolRegistry& PoolRegistry::Of(Engine& engine) {
    return GetOrAddSystem<PoolRegistry>(engine);
}

} // namespace holdout
