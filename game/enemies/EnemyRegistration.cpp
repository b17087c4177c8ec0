/*
 * Makes three component types known to the content registry under fixed names; the asset registry
 * goes unused, since no asset types are added here.
 */
#include "game/enemies/EnemyRegistration.h"

#include "engine/content/AssetRegistry.h"
#include "engine/content/ComponentRegistry.h"
#include "game/combat/DeathZone.h"
#include "game/combat/HealthBar.h"
#include "game/enemies/Enemy.h"

namespace holdout {

void RegisterEnemyTypes(ComponentRegistry& components, AssetRegistry& /*assets*/) {
    components.Register<Enemy>("Enemy");
    components.Register<HealthBar>("HealthBar");
    // DeathZone gets an empty describe function, so it offers content no fields.
    components.Register<DeathZone>("DeathZone", [](TypeBuilder<DeathZone>& /*t*/) {});
}

} // namespace holdout
