/*
 * Counts and logs initialisations and activations. Neither call checks the other, so the order is
 * up to the caller.
 */
#include "engine/platform/SocialSdkStandIn.h"

#include "engine/core/Log.h"

namespace holdout {

void SocialSdkStandIn::Init() {
    ++_initCount;
    _initialized = true;
    Log::Info("social sdk: initialise");
}

void SocialSdkStandIn::ActivateApp() {
    ++_activationCount;
    Log::Info("social sdk: app activation");
}

} // namespace holdout
