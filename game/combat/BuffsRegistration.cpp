#include "game/combat/BuffsRegistration.h"

#include "engine/content/AssetRegistry.h"
#include "engine/content/ComponentRegistry.h"

namespace holdout {

void RegisterBuffsTypes(ComponentRegistry& /*components*/, AssetRegistry& /*assets*/) {}

} // namespace holdout
