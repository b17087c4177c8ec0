#include "framework/utils/HapticHandler.h"

#include <memory>

#include "engine/core/Engine.h"
#include "engine/platform/IHaptics.h"
#include "engine/platform/LogHaptics.h"
#include "engine/prefs/IPreferenceStore.h"

namespace holdout {

namespace {

// The composition root normally supplies the platform's haptics; a build that did not (tools, a bare
// test engine) falls back to the log, which is what a desktop has anyway.
IHaptics& HapticsOf(Engine& engine) {
    if (auto* haptics = engine.GetSystem<IHaptics>()) {
        return *haptics;
    }
    return engine.AddSystem(std::make_unique<LogHaptics>(), {});
}

} // namespace

bool HapticHandler::IsHapticOn(const Engine& engine) {
    // A missing key, or no store at all, is the first-launch default: on.
    return !engine.HasPreferences() || engine.GetPreferences().GetInt(HapticKey, 0) != 1;
}

void HapticHandler::SmallHaptic(Engine& engine) {
    if (IsHapticOn(engine)) {
        HapticsOf(engine).LightImpact();
    }
}

void HapticHandler::SuccessHaptic(Engine& engine) {
    if (IsHapticOn(engine)) {
        HapticsOf(engine).Success();
    }
}

} // namespace holdout
