#include "game/monetisation/MonetisationRegistration.h"

#include "engine/content/AssetRegistry.h"
#include "engine/content/ComponentRegistry.h"

namespace holdout {

void RegisterMonetisationTypes(ComponentRegistry& /*components*/, AssetRegistry& /*assets*/) {}

} // namespace holdout
