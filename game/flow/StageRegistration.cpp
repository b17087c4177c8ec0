#include "game/flow/StageRegistration.h"

#include "engine/content/AssetRegistry.h"
#include "engine/content/ComponentRegistry.h"

namespace holdout {

void RegisterStageTypes(ComponentRegistry& /*components*/, AssetRegistry& /*assets*/) {}

} // namespace holdout
