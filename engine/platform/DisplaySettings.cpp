/*
 * Stores the requested frame rate as given, without a range check, and logs it.
 */
#include "engine/platform/DisplaySettings.h"

#include "engine/core/Log.h"

namespace holdout {

void DisplaySettings::SetTargetFrameRate(int framesPerSecond) {
    _targetFrameRate = framesPerSecond;
    Log::Info("target frame rate: {}", framesPerSecond);
}

} // namespace holdout
