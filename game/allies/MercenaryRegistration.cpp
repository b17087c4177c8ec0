/*
 * Ties the type names used in content to their C++ types, MercenaryData as an asset and Mercenary
 * as a component.
 */
#include "game/allies/MercenaryRegistration.h"

#include "engine/content/AssetRegistry.h"
#include "engine/content/ComponentRegistry.h"
#include "game/allies/Mercenary.h"
#include "game/allies/MercenaryData.h"

namespace holdout {

void RegisterMercenaryTypes(ComponentRegistry& components, AssetRegistry& assets) {
    assets.Register<MercenaryData>("MercenaryData");
    components.Register<Mercenary>("Mercenary");
}

} // namespace holdout
