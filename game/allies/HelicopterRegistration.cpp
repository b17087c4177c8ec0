/*
 * Binds each of the four component classes to the string under which it is registered, so a class
 * can be renamed in code while its registered name stays; the asset registry goes unused.
 */
#include "game/allies/HelicopterRegistration.h"

#include "engine/content/AssetRegistry.h"
#include "engine/content/ComponentRegistry.h"
#include "game/allies/HeliWeapon.h"
#include "game/allies/Helicopter.h"
#include "game/allies/Helipad.h"
#include "game/allies/HelpHelicopter.h"

namespace holdout {

void RegisterHelicopterTypes(ComponentRegistry& components, AssetRegistry& /*assets*/) {
    components.Register<Helicopter>("Helicopter");
    components.Register<Helipad>("Helipad");
    components.Register<HelpHelicopter>("HelpHelicopter");
    components.Register<HeliWeapon>("HeliWeapon");
}

} // namespace holdout
