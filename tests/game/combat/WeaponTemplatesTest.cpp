/*
 * Checks the game's loaded weapon and hero templates against the combat classes. A helper
 * registers the combat types when needed and loads the content; each test then instantiates
 * templates into an empty scene and inspects the components, without running frames. The first
 * test goes through the weapons and the projectiles they refer to, the second through the hero's
 * two mounts and the weapon templates found by type.
 */
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/GameComposition.h"
#include "engine/animation/AimConstraint.h"
#include "engine/content/ContentError.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/visual/ShapeRenderer.h"
#include "game/combat/AK47.h"
#include "game/combat/Arbalet.h"
#include "game/combat/AttackHandler.h"
#include "game/combat/CombatRegistration.h"
#include "game/combat/GrenadeLauncher.h"
#include "game/combat/HeliGun.h"
#include "game/combat/IBullet.h"
#include "game/combat/Missile.h"
#include "game/combat/P90.h"
#include "game/combat/Pistol.h"
#include "game/combat/ShootingModule.h"
#include "game/combat/Shotgun.h"
#include "game/combat/Turret.h"
#include "game/combat/Uzi.h"

namespace holdout {
namespace {

// The shipped content, with the combat types registered even before the game's type list names them.
struct ShippedContent {
    // The types must be registered before `LoadContent` runs. Content errors are thrown, not
    // merely recorded, so a test using this helper stops here instead of failing later on missing
    // templates.
    ShippedContent() {
        if (composition.components.Find("AttackHandler") == nullptr) {
            RegisterCombatTypes(composition.components, composition.assets);
        }
        const auto errors = composition.LoadContent(ResolveContentFolder({}));
        if (!errors.empty()) {
            throw std::runtime_error("content errors:\n" + FormatContentErrors(errors));
        }
    }
    GameComposition composition;
};

// Each instantiation has the same signature, so its address fits the plain function pointer in
// `WeaponCase`. A null weapon gives false.
template <typename W> bool Is(const Weapon* weapon) {
    return dynamic_cast<const W*>(weapon) != nullptr;
}

struct WeaponCase {
    std::string name;
    bool (*isClass)(const Weapon*);
    // The type alone does not identify a weapon: the turret reports `WeaponType::AK47`, so the
    // class is checked separately.
    WeaponType type;
};

TEST(WeaponTemplatesTest, EveryWeaponHasItsTemplateWithItsOwnTuningLookAndProjectile) {
    ShippedContent shipped;
    // Declared after the content, so the engine is destroyed before it, and with it the scene
    // holding the instantiated objects.
    Engine engine;
    Scene& scene = engine.LoadEmptyScene();
    const std::vector<WeaponCase> cases = {
        {"Pistol", &Is<Pistol>, WeaponType::Pistol},
        {"AK47", &Is<AK47>, WeaponType::AK47},
        {"Uzi", &Is<Uzi>, WeaponType::Uzi},
        {"Shotgun", &Is<Shotgun>, WeaponType::Shotgun},
        {"P90", &Is<P90>, WeaponType::P90},
        {"Arbalet", &Is<Arbalet>, WeaponType::Arbalet},
        {"GrenadeLauncher", &Is<GrenadeLauncher>, WeaponType::GrenadeLauncher},
        {"HeliGun", &Is<HeliGun>, WeaponType::HeliGun},
        {"Turret", &Is<Turret>, WeaponType::AK47},
    };
    // Sets drop duplicates, so comparing their size with the number of cases at the end shows
    // whether two weapons share a value: nine weapons with one shared damage would leave eight
    // entries.
    std::set<int> damages;
    std::set<float> recoils;
    for (const WeaponCase& c : cases) {
        SCOPED_TRACE(c.name);
        const TemplateRef weaponTemplate = shipped.composition.content.FindTemplate(c.name);
        ASSERT_TRUE(weaponTemplate);
        GameObject& made = weaponTemplate.Instantiate(scene);
        const Weapon* weapon = made.GetComponent<Weapon>();
        // Fatal, because the checks that follow dereference `weapon`.
        ASSERT_NE(weapon, nullptr);
        EXPECT_TRUE(c.isClass(weapon));
        EXPECT_EQ(weapon->ReturnWeaponType(), c.type);
        EXPECT_GT(weapon->Damage(), 0);
        EXPECT_GT(weapon->Recoil(), 0.0f);
        damages.insert(weapon->Damage());
        recoils.insert(weapon->Recoil());
        EXPECT_NE(weapon->Muzzle(), nullptr);
        // The search includes children, so the visible shape need not sit on the weapon's root
        // object.
        EXPECT_NE(made.GetComponentInChildren<ShapeRenderer>(), nullptr);
        EXPECT_FALSE(weapon->ReceivesBuffs()) << "only a mount lets a weapon pass buffs";

        // Follows the weapon's own reference to its projectile instead of looking it up by name,
        // so a weapon tied to an unsuitable template fails here.
        GameObject& projectile = weapon->BulletTemplate().Instantiate(scene);
        EXPECT_NE(projectile.GetComponent<Missile>(), nullptr) << weapon->BulletTemplate().Name();
        EXPECT_NE(projectile.GetComponent<IBullet>(), nullptr) << weapon->BulletTemplate().Name();
    }
    EXPECT_EQ(damages.size(), cases.size());
    EXPECT_EQ(recoils.size(), cases.size());
}

TEST(WeaponTemplatesTest, HeroHasTwoMountsAndATemplateForEveryWeaponTheyAccept) {
    ShippedContent shipped;
    Engine engine;
    Scene& scene = engine.LoadEmptyScene();
    GameObject& hero = shipped.composition.content.FindTemplate("Hero").Instantiate(scene);
    const AttackHandler* attack = hero.GetComponent<AttackHandler>();
    ASSERT_NE(attack, nullptr);
    // The size must be settled before the modules are indexed. The order matters too: the first
    // entry is expected to be the left hand.
    ASSERT_EQ(attack->Modules().size(), 2u);
    const ShootingModule* left = attack->Modules()[0].Get();
    const ShootingModule* right = attack->Modules()[1].Get();
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    EXPECT_EQ(left->GetGameObject().Name(), "LeftModule");
    EXPECT_EQ(right->GetGameObject().Name(), "RightModule");
    EXPECT_TRUE(left->Accepts(WeaponType::Pistol)) << "the first pistol goes to the left hand";
    EXPECT_FALSE(right->Accepts(WeaponType::Pistol));
    // Only the left mount carries the flag that lets it be reopened for another weapon.
    EXPECT_TRUE(left->OverrideWeaponWhenAllModulesSelected());
    EXPECT_FALSE(right->OverrideWeaponWhenAllModulesSelected());
    for (const ShootingModule* module : {left, right}) {
        EXPECT_FALSE(module->ReturnIsUnlocked());
        EXPECT_NE(module->GetGameObject().GetComponent<AimConstraint>(), nullptr);
        // Goes through the types the mount itself lists, so a type added to a mount is covered
        // without changing the test.
        for (WeaponType type : module->WeaponTypes()) {
            const TemplateRef found = attack->ReturnWeaponByType(type);
            ASSERT_TRUE(found) << "no template for " << EnumToName(type);
            // The template's name must equal the name of its type. This also rules out the
            // turret's template for `AK47`, although its weapon reports that type.
            EXPECT_EQ(found.Name(), EnumToName(type));
        }
    }
}

} // namespace
} // namespace holdout
