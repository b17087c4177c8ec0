#include "game/allies/DefenceRegistration.h"

#include "engine/content/AssetRegistry.h"
#include "engine/content/ComponentRegistry.h"

namespace holdout {

void RegisterDefenceTypes(ComponentRegistry& /*components*/, AssetRegistry& /*assets*/) {}

} // namespace holdout
