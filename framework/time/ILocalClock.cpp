/*
 * Picks an engine's clock: one already registered wins, otherwise SystemLocalClock is fetched or
 * added through GetOrAddSystem.
 */
#include "framework/time/ILocalClock.h"

#include "framework/time/SystemLocalClock.h"
#include "framework/utils/EngineSystems.h"

namespace holdout {

const ILocalClock& ILocalClock::Of(Engine& engine) {
    if (const auto* given = engine.GetSystem<ILocalClock>()) {
        return *given;
    }
    return GetOrAddSystem<SystemLocalClock>(engine);
}

} // namespace holdout
