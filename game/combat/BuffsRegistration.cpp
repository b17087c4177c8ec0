/*
 * Ties the buff config asset and the buff components to the strings by which content names them,
 * so renaming a string here breaks the content that still uses it.
 */
#include "game/combat/BuffsRegistration.h"

#include "engine/content/AssetRegistry.h"
#include "engine/content/ComponentRegistry.h"
#include "game/combat/BuffsConfig.h"
#include "game/combat/BuffsHandler.h"
#include "game/combat/BuffsManager.h"
#include "game/combat/ThunderAttack.h"

namespace holdout {

void RegisterBuffsTypes(ComponentRegistry& components, AssetRegistry& assets) {
    assets.Register<BuffsConfig>("BuffsConfig");
    components.Register<BuffsManager>("BuffsManager");
    components.Register<BuffsHandler>("BuffsHandler");
    components.Register<ThunderAttack>("ThunderAttack");
}

} // namespace holdout
