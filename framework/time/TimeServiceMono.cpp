/*
 * Forwards the engine clock's frame delta to the owned service's updaters.
 */
#include "framework/time/TimeServiceMono.h"

#include "engine/core/Time.h"

namespace holdout {

void TimeServiceMono::Update() {
    _timeService.UpdateFromMono(GetTime().DeltaTime());
}

} // namespace holdout
