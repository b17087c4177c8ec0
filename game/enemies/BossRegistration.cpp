/*
 * Binds the boss component classes to the names content uses for them.
 */
#include "game/enemies/BossRegistration.h"

#include "engine/content/AssetRegistry.h"
#include "engine/content/ComponentRegistry.h"
#include "game/enemies/AOEAttack.h"
#include "game/enemies/BossDamageArea.h"
#include "game/enemies/CastEnemies.h"
#include "game/enemies/FirstBoss.h"
#include "game/enemies/Stone.h"
#include "game/enemies/ThrowObjects.h"

namespace holdout {

void RegisterBossTypes(ComponentRegistry& components, AssetRegistry& /*assets*/) {
    // Content finds a type by this string, not by its class name, so renaming a class is harmless
    // while changing the string breaks content that uses it.
    components.Register<FirstBoss>("FirstBoss");
    components.Register<AOEAttack>("AOEAttack");
    components.Register<ThrowObjects>("ThrowObjects");
    components.Register<Stone>("Stone");
    components.Register<CastEnemies>("CastEnemies");
    components.Register<BossDamageArea>("BossDamageArea");
}

} // namespace holdout
