/*
 * Writes one configured value to the engine's global time scale; a value set before waking is only
 * stored, and Awake applies it.
 */
#include "game/flow/TimeScaler.h"

#include "engine/content/TypeBuilder.h"
#include "engine/core/Engine.h"

namespace holdout {

void TimeScaler::Describe(TypeBuilder<TimeScaler>& t) {
    t.Field("timeScale", &TimeScaler::_timeScale).Min(0.0);
}

void TimeScaler::SetTimeScale(float timeScale) {
    _timeScale = timeScale;
    if (HasAwoken()) {
        Apply();
    }
}

void TimeScaler::Awake() {
    Apply();
}

void TimeScaler::Apply() {
    GetEngine().GetTime().SetTimeScale(_timeScale);
}

} // namespace holdout
