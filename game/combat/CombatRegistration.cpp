/*
 * Makes the hero's components, the weapons and the projectiles known to the component registry,
 * each under a string equal to its class name. Content refers to a type by that string, so a
 * changed string has to be changed in the content too. No asset type is registered here: the buff
 * config that a bullet refers to comes from RegisterBuffsTypes, which has to run as well for
 * content to name it.
 */
#include "game/combat/CombatRegistration.h"

#include "engine/content/AssetRegistry.h"
#include "engine/content/ComponentRegistry.h"
#include "game/combat/AK47.h"
#include "game/combat/AnimatorHandler.h"
#include "game/combat/Arbalet.h"
#include "game/combat/AttackHandler.h"
#include "game/combat/Bomb.h"
#include "game/combat/BomberWeapon.h"
#include "game/combat/Bullet.h"
#include "game/combat/Granade.h"
#include "game/combat/GrenadeLauncher.h"
#include "game/combat/HeliGun.h"
#include "game/combat/Missile.h"
#include "game/combat/MovementHandler.h"
#include "game/combat/P90.h"
#include "game/combat/Pistol.h"
#include "game/combat/PlayerController.h"
#include "game/combat/ShootingModule.h"
#include "game/combat/Shotgun.h"
#include "game/combat/Turret.h"
#include "game/combat/Uzi.h"
#include "game/combat/Weapon.h"

namespace holdout {

void RegisterCombatTypes(ComponentRegistry& components, AssetRegistry& /*assets*/) {
    components.Register<PlayerController>("PlayerController");
    components.Register<MovementHandler>("MovementHandler");
    components.Register<AnimatorHandler>("AnimatorHandler");
    // Shooting and weapons.
    components.Register<AttackHandler>("AttackHandler");
    components.Register<ShootingModule>("ShootingModule");
    // The empty callback stands in for a Describe function, so this registration gives the type no
    // fields that content could set.
    components.Register<Missile>("Missile", [](TypeBuilder<Missile>& /*t*/) {});
    components.Register<Weapon>("Weapon");
    components.Register<Pistol>("Pistol");
    components.Register<AK47>("AK47");
    components.Register<Uzi>("Uzi");
    components.Register<Turret>("Turret");
    components.Register<HeliGun>("HeliGun");
    components.Register<Shotgun>("Shotgun");
    components.Register<P90>("P90");
    components.Register<Arbalet>("Arbalet");
    components.Register<GrenadeLauncher>("GrenadeLauncher");
    // Projectiles and explosives.
    components.Register<Bullet>("Bullet");
    components.Register<Granade>("Granade");
    components.Register<Bomb>("Bomb");
    components.Register<BomberWeapon>("BomberWeapon");
}

} // namespace holdout
