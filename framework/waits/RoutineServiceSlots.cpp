/*
 * Fetches the engine's slots, which are created on the first call.
 */
#include "framework/waits/RoutineServiceSlots.h"

#include "framework/utils/EngineSystems.h"

namespace holdout {

RoutineServiceSlots& RoutineServiceSlots::Of(Engine& engine) {
    return GetOrAddSystem<RoutineServiceSlots>(engine);
}

} // namespace holdout
