/*
 * Writes each haptic pattern to the log, with light impacts at a lower level.
 */
#include "engine/platform/LogHaptics.h"

#include <spdlog/spdlog.h>

#include "engine/core/Log.h"

namespace holdout {

void LogHaptics::LightImpact() {
    spdlog::debug("haptic: light impact");
}

void LogHaptics::Success() {
    Log::Info("haptic: success");
}

} // namespace holdout
