/*
 * Fetches or creates the engine's slot and gives it sole ownership of a provider. Set destroys the
 * previous provider, so pointers obtained earlier from Get go stale.
 */
#include "game/monetisation/AdsProviderSlot.h"

#include "framework/utils/EngineSystems.h"

namespace holdout {

AdsProviderSlot& AdsProviderSlot::Of(Engine& engine) {
    return GetOrAddSystem<AdsProviderSlot>(engine);
}

IAdsProvider& AdsProviderSlot::Set(std::unique_ptr<IAdsProvider> provider) {
    _provider = std::move(provider);
    return *_provider;
}

} // namespace holdout
