/*
 * Registers the ads system, the analytics handler and the infinity-level ads handler with the
 * component registry, each under a string equal to its class name; the asset registry is left
 * untouched.
 */
#include "game/monetisation/MonetisationRegistration.h"

#include "engine/content/AssetRegistry.h"
#include "engine/content/ComponentRegistry.h"
#include "game/monetisation/AdsSystem.h"
#include "game/monetisation/AnalyticsHandler.h"
#include "game/monetisation/InfinityLevelAdsHandler.h"

namespace holdout {

void RegisterMonetisationTypes(ComponentRegistry& components, AssetRegistry& /*assets*/) {
    components.Register<AdsSystem>("AdsSystem");
    components.Register<AnalyticsHandler>("AnalyticsHandler");
    components.Register<InfinityLevelAdsHandler>("InfinityLevelAdsHandler");
}

} // namespace holdout
