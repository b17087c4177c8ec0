#include "game/enemies/EnemyRegistration.h"

#include "engine/content/AssetRegistry.h"
#include "engine/content/ComponentRegistry.h"

namespace holdout {

void RegisterEnemyTypes(ComponentRegistry& /*components*/, AssetRegistry& /*assets*/) {}

} // namespace holdout
