/*
 * Makes the economy's component types and its two offer asset types known to the content
 * registries under the names content uses for them. The two describe functions map content keys to
 * members; they are only handed over as callbacks here, so registering reads no asset data.
 * Components are registered unconditionally, while each asset type is looked up by name first.
 */
#include "game/economy/EconomyRegistration.h"

#include "engine/content/AssetRegistry.h"
#include "engine/content/ComponentRegistry.h"
#include "game/base/ChoiceConfig.h"
#include "game/base/UpgradeConfig.h"
#include "game/economy/Jeton.h"
#include "game/economy/Resource.h"
#include "game/economy/ResourceTaker.h"
#include "game/economy/ResourceTakerWithAction.h"
#include "game/economy/ResourceView.h"
#include "game/economy/ResourcesController.h"
#include "game/economy/SpendResourceView.h"

namespace holdout {
namespace {

void DescribeUpgradeConfig(TypeBuilder<UpgradeConfig>& t) {
    t.Field("ReloadTime", &UpgradeConfig::ReloadTime);
    t.Field("Damage", &UpgradeConfig::Damage);
    t.Field("BulletsPerShoot", &UpgradeConfig::BulletsPerShoot);
    t.Field("MovingSpeed", &UpgradeConfig::MovingSpeed);
    t.Field("ShootingRange", &UpgradeConfig::ShootingRange);
    t.Field("SoldierDamage", &UpgradeConfig::SoldierDamage);
    t.Field("SoldierHealth", &UpgradeConfig::SoldierHealth);
    t.Field("PlayerHealProcent", &UpgradeConfig::PlayerHealProcent);
    // Content gives the buff as a number, which goes through a setter instead of straight into a
    // member. The range runs from 0 to LastBuffTypeIndex, so that constant has to follow the last
    // buff when one is added.
    t.Property("BuffType", &UpgradeConfig::SetBuffTypeIndex).Range(0.0, UpgradeConfig::LastBuffTypeIndex);
}

void DescribeChoiceConfig(TypeBuilder<ChoiceConfig>& t) {
    t.Field("upgradeType", &ChoiceConfig::upgradeType);
    t.Field("UpgradePriority", &ChoiceConfig::UpgradePriority);
    t.Field("upgradeSprite", &ChoiceConfig::upgradeSprite);
    t.Field("upgradeText", &ChoiceConfig::upgradeText);
    t.Field("upgradeExplanation", &ChoiceConfig::upgradeExplanation);
    t.Field("weaponType", &ChoiceConfig::weaponType);
    t.Property("upgradeConfig", &ChoiceConfig::SetUpgradeConfig);
}

} // namespace

void RegisterEconomyTypes(ComponentRegistry& components, AssetRegistry& assets) {
    components.Register<ResourcesController>("ResourcesController");
    components.Register<Resource>("Resource");
    components.Register<Jeton>("Jeton");
    components.Register<ResourceView>("ResourceView");
    components.Register<ResourceTaker>("ResourceTaker");
    components.Register<ResourceTakerWithAction>("ResourceTakerWithAction");
    components.Register<SpendResourceView>("SpendResourceView");
    // An asset type already registered under this name keeps its existing description, and the one
    // here is then not used. The same holds for ChoiceConfig below.
    if (assets.Find("UpgradeConfig") == nullptr) {
        assets.Register<UpgradeConfig>("UpgradeConfig", DescribeUpgradeConfig);
    }
    if (assets.Find("ChoiceConfig") == nullptr) {
        assets.Register<ChoiceConfig>("ChoiceConfig", DescribeChoiceConfig);
    }
}

} // namespace holdout
