/*
 * Pins the shape of the signal records and the numbers behind the enumerations that the rest of
 * the game shares. The first half works at compile time: static assertions require each listed
 * type to be an aggregate signal record, and each listed enumeration to sit on a 32-bit signed
 * integer. The tests then compare enumerators with numbers written out by hand, and build a sample
 * of records with designated initializers. A renamed or reordered member therefore stops the
 * build, while a shifted enumerator fails at run time.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string_view>
#include <type_traits>

#include "framework/signals/ISignal.h"
#include "game/allies/ConstructableObjectType.h"
#include "game/base/AttackPriorityForZombie.h"
#include "game/base/signals/AllySignals.h"
#include "game/base/signals/BonusSignals.h"
#include "game/base/signals/CombatSignals.h"
#include "game/base/signals/EconomySignals.h"
#include "game/base/signals/EnemySignals.h"
#include "game/base/signals/FlowSignals.h"
#include "game/base/signals/MenuSignals.h"
#include "game/base/signals/OwnedSignals.h"
#include "game/combat/BulletType.h"
#include "game/meta/InventoryItem.h"
#include "game/meta/PropertyType.h"
#include "game/meta/SaveType.h"
#include "game/meta/SkinUsage.h"
#include "game/ui/ClickTutoralUi.h"

namespace holdout {
namespace {

// Designated initializers need aggregates, so every record must stay one.
template <typename... T> constexpr bool AreRecords = ((SignalRecord<T> && std::is_aggregate_v<T>)&&...);

// The check folds with &&, so a single type that gains a constructor, a private data member or a
// virtual function fails its whole list. Splitting the records over several assertions narrows
// down which one it was.
static_assert(
    AreRecords<records::StartMenu::OnStartLevel, records::FinishLevelHandler::FinishSignal, UpdateWave, NextWaveCounter,
               UpdateTime, SetInitialWave, BossDefeated, CallHeli, TriggerLoseAnalytics, Pause>);
static_assert(AreRecords<OnUpdateResourceView, LoadLastResourceCount, MagnetAllResources, InstantiateRewardAfterInter,
                         ShowRewardAfterInter, ShowChoiceUI, HandleUpgrades, OnChose, DisableChoiceButtons,
                         RemoveUpgradeFromList, TriggerFreeUpgradeView, UpdateResourceTakerData, UpdateUnitHealth,
                         DeleteSavedGameplayData, ShowSpendResourceUI>);
static_assert(AreRecords<CreateNewWeapon, WeaponCreated, UpgradePlayerStats, UpgradePlayerStatsByClothes,
                         ActivateModules, AcquireBuff, UpdateBuffs, UpdateSoldiersParameters, UpdateSoldiers,
                         BuffEffectSoldiers, TriggerParticles, ReviveShieldEffect, SecondChance, BoostPlayerWhenRevive,
                         ActivateRevievCanvas, WarningAboutHouseDanger, ShowHelicopterIcon>);
static_assert(AreRecords<CreateSoldiers, WaitForPartners, CheckIfArrivedAllPartners, CallHelpHelicopter>);
static_assert(AreRecords<InstantiateEnemy, TriggerAOEAttack, CastEnemiesAround, ThrowObject, TriggerEarthquake,
                         AreaEarthQuake, TriggerInGameBonuses>);
static_assert(AreRecords<TriggerAdCrate, TriggerDynamite, TriggerMagnet, TriggerAdCrateView, TriggerBonusesCooldown,
                         TriggerInGameAdButton, TriggerRandomAD, TriggerRVRevenueContainer, OpenRateUs>);
static_assert(AreRecords<UpdateMoneyView, TriggerBoxOpen, OnCollectedItemFromBox, ShowEquipableObjectData, RedrawAssets,
                         PreviewSkin, ShowSkinProperties, UpdateOverallProperties, SwitchInventoryMenus,
                         ShowMainMenuNavigationButtons, ShowTargetMenu, ShowHero, EquipItem, TriggerParticlesInUI>);
// A nested type can't be declared ahead of its class, so these two need the full ClickTutoralUi
// header.
static_assert(AreRecords<ClickTutoralUi::ClickTutorialSignal, ClickTutoralUi::ClickTutorialAnchorPositionSignal>);

// Saves and content store these as 32-bit integers.
template <typename... E> constexpr bool AreIntEnums = (std::is_same_v<std::underlying_type_t<E>, std::int32_t> && ...);
// The match is exact: an enumeration based on an unsigned or a narrower type fails even if all its
// values would fit. It also means ToInt below loses nothing where int has 32 bits.
static_assert(AreIntEnums<AIType, ConstructableObjectType, WeaponType, BulletType, BuffTypes, ParticleType, EnemyType,
                          AttackPriorityForZombie, UpgradeType, UpgradePriority, ItemType, ItemRarity, SkinUsage,
                          PropertyType, SaveType, MenuID, AdType>);

// One row of the table below. The name may be a view because it points at a string literal, which
// lives as long as the program.
struct EnumValue {
    std::string_view name;
    int actual;
    int expected;
};

// Scoped enumerations don't convert to int by themselves, so the cast has to be spelled out.
template <typename E> constexpr int ToInt(E value) {
    return static_cast<int>(value);
}

// A macro, because a template can't recover the enumerator's spelling. ENUM_VALUE(AIType::Doctor,
// 3) becomes the row {"AIType::Doctor", ToInt(AIType::Doctor), 3}, and the name then labels a
// failure.
#define ENUM_VALUE(e, v)                                                                                               \
    { #e, ToInt(e), v }

// Saves, content and analytics carry these values, so they can never move.
TEST(SignalCatalogueTest, EnumerationsKeepTheirValues) {
    // The expected numbers are literals, so renumbering an enumeration can't move both sides
    // together. An enumerator inserted between BuffTypes::Fire and BuffTypes::Lighting, for
    // example, would make Lighting 4 against the 3 written here. Only listed enumerators are
    // compared, so a new one needs its own row to be pinned.
    const EnumValue table[] = {
        ENUM_VALUE(AIType::Soldier, 0),
        ENUM_VALUE(AIType::Constructor, 1),
        ENUM_VALUE(AIType::Bomber, 2),
        ENUM_VALUE(AIType::Doctor, 3),
        ENUM_VALUE(AIType::Null, 4),
        ENUM_VALUE(ConstructableObjectType::Fence, 0),
        ENUM_VALUE(ConstructableObjectType::Tower, 1),
        ENUM_VALUE(WeaponType::AK47, 0),
        ENUM_VALUE(WeaponType::Uzi, 1),
        ENUM_VALUE(WeaponType::Pistol, 2),
        ENUM_VALUE(WeaponType::GrenadeLauncher, 3),
        ENUM_VALUE(WeaponType::HeliGun, 4),
        ENUM_VALUE(WeaponType::Shotgun, 5),
        ENUM_VALUE(WeaponType::P90, 6),
        ENUM_VALUE(WeaponType::Arbalet, 7),
        ENUM_VALUE(BulletType::Normal, 0),
        ENUM_VALUE(BulletType::Granade, 1),
        ENUM_VALUE(BuffTypes::Piercing, 0),
        ENUM_VALUE(BuffTypes::Impulse, 1),
        ENUM_VALUE(BuffTypes::Fire, 2),
        ENUM_VALUE(BuffTypes::Lighting, 3),
        ENUM_VALUE(BuffTypes::Freeze, 4),
        ENUM_VALUE(BuffTypes::Poison, 5),
        ENUM_VALUE(BuffTypes::Bleed, 6),
        ENUM_VALUE(ParticleType::Shoot, 0),
        ENUM_VALUE(ParticleType::EnemyDeath, 1),
        ENUM_VALUE(ParticleType::PlayerDeath, 2),
        ENUM_VALUE(ParticleType::RocketLaunch, 3),
        ENUM_VALUE(ParticleType::RocketExplosion, 4),
        ENUM_VALUE(ParticleType::PlayerBuff, 5),
        ENUM_VALUE(ParticleType::PlayerHeal, 6),
        ENUM_VALUE(ParticleType::Thunder, 7),
        ENUM_VALUE(ParticleType::HeliGunParticle, 8),
        ENUM_VALUE(ParticleType::ArbaletParticle, 9),
        ENUM_VALUE(ParticleType::NukeExplosion, 10),
        ENUM_VALUE(ParticleType::ClimbZombie, 11),
        ENUM_VALUE(EnemyType::SlowZombie, 0),
        ENUM_VALUE(EnemyType::FastZombie, 1),
        ENUM_VALUE(EnemyType::SniperZombie, 2),
        ENUM_VALUE(EnemyType::FatZombie, 3),
        ENUM_VALUE(EnemyType::CollosalZombie, 4),
        ENUM_VALUE(EnemyType::CreepZombie, 5),
        ENUM_VALUE(EnemyType::TYPE2SlowZombie, 6),
        ENUM_VALUE(EnemyType::TYPE2FastZombie, 7),
        ENUM_VALUE(EnemyType::TYPE2CreepZombie, 8),
        ENUM_VALUE(EnemyType::TYPE2FatZombie, 9),
        ENUM_VALUE(EnemyType::TYPE2CollosalZombie, 10),
        ENUM_VALUE(EnemyType::BossFirst, 11),
        ENUM_VALUE(EnemyType::ClimbZombie, 12),
        ENUM_VALUE(EnemyType::RagdollZombie, 13),
        ENUM_VALUE(EnemyType::ThrowerZombie, 14),
        ENUM_VALUE(EnemyType::ClimbZombie2, 15),
        ENUM_VALUE(AttackPriorityForZombie::Fence, 0),
        ENUM_VALUE(AttackPriorityForZombie::Tower, 1),
        ENUM_VALUE(AttackPriorityForZombie::House, 2),
        ENUM_VALUE(AttackPriorityForZombie::AIHumans, 3),
        ENUM_VALUE(AttackPriorityForZombie::Player, 4),
        ENUM_VALUE(UpgradeType::Weapon, 0),
        ENUM_VALUE(UpgradeType::Personal, 1),
        ENUM_VALUE(UpgradeType::AI, 2),
        ENUM_VALUE(UpgradeType::Global, 3),
        ENUM_VALUE(UpgradePriority::Low, 0),
        ENUM_VALUE(UpgradePriority::Medium, 1),
        ENUM_VALUE(UpgradePriority::High, 2),
        ENUM_VALUE(ItemType::Head, 0),
        ENUM_VALUE(ItemType::Jacket, 1),
        ENUM_VALUE(ItemType::Pants, 2),
        ENUM_VALUE(ItemType::Shoes, 3),
        ENUM_VALUE(ItemType::Gloves, 4),
        ENUM_VALUE(ItemRarity::Basic, 0),
        ENUM_VALUE(ItemRarity::Rare, 1),
        ENUM_VALUE(ItemRarity::Legendary, 2),
        ENUM_VALUE(SkinUsage::InUse, 0),
        ENUM_VALUE(SkinUsage::Owned, 1),
        ENUM_VALUE(SkinUsage::CanBuy, 2),
        ENUM_VALUE(PropertyType::Health, 0),
        ENUM_VALUE(PropertyType::Damage, 1),
        ENUM_VALUE(PropertyType::Speed, 2),
        ENUM_VALUE(PropertyType::Armor, 3),
        ENUM_VALUE(SaveType::Items, 0),
        ENUM_VALUE(SaveType::Skins, 1),
        ENUM_VALUE(MenuID::Main, 0),
        ENUM_VALUE(MenuID::Inventory, 1),
        ENUM_VALUE(MenuID::Shop, 2),
        ENUM_VALUE(AdType::HelicopterHelp, 0),
        ENUM_VALUE(AdType::RandomUpgrade, 1),
        ENUM_VALUE(AdType::SoldiersInstantiate, 2),
    };
    // Non-fatal checks let one run report every row that moved, not just the first.
    for (const EnumValue& v : table) {
        EXPECT_EQ(v.actual, v.expected) << v.name;
    }
}

#undef ENUM_VALUE

// Designated initializers only compile with the exact names in declaration order, so these pin the
// odd spellings and the layouts other code writes against.
TEST(SignalCatalogueTest, OddlySpelledRecordsBuildWithTheirOwnNames) {
    // The leading underscores are part of the member names, and the list has to stay declared
    // before the delay.
    const CallHeli heli{._enemiesList = {EnemyType::FastZombie, EnemyType::ClimbZombie2}, ._delay = 2.0f};
    EXPECT_EQ(heli._enemiesList.size(), 2u);
    EXPECT_EQ(heli._delay, 2.0f);

    // Members left out take their defaults. This object is a named local because the records below
    // keep its address and read through it.
    const UpgradeConfig upgrade{.Damage = 5, .PlayerHealProcent = 0.25f, .BuffType = BuffTypes::Freeze};
    // The temporary record lasts until the end of the full expression, and the config it points at
    // outlives it.
    EXPECT_EQ(UpgradePlayerStats{.upgradConfig = &upgrade}.upgradConfig->Damage, 5);
    // Nothing to read back: that the name exists and builds from empty braces is the whole check.
    [[maybe_unused]] const ActivateRevievCanvas revive{};

    // The member UpgradePriority shares its name with its type. After the dot it means the member;
    // on the right-hand side it is looked up in the test's own scope and means the enumeration.
    const ChoiceConfig choice{.upgradeType = UpgradeType::Personal,
                              .UpgradePriority = UpgradePriority::High,
                              .upgradeText = "Faster reload",
                              .upgradeConfig = &upgrade};
    // Holds a pointer to the choice, which in turn points at the upgrade, so the last check
    // follows two links to reach Freeze. Both targets are declared earlier and so are destroyed
    // later.
    const HandleUpgrades handle{.ChoiceConfig = &choice, .HideParticles = true};
    EXPECT_EQ(handle.ChoiceConfig->UpgradePriority, UpgradePriority::High);
    EXPECT_EQ(handle.ChoiceConfig->upgradeConfig->BuffType, BuffTypes::Freeze);

    const UpdateResourceTakerData pad{
        .IsPowerUp = false, .AIType = AIType::Doctor, .CurrentSpendCount = 40, .UpgradeCount = 2};
    EXPECT_EQ(pad.AIType, AIType::Doctor);

    // Comparing addresses shows that the list carries the pointer it was given, not a copy of the
    // choice.
    const TriggerInGameAdButton button{.AdType = AdType::RandomUpgrade, .Configs = {&choice}, .SoldiersCount = 3};
    EXPECT_EQ(button.Configs.front(), &choice);

    // The outer braces of itemData open the list and the inner ones build its single element,
    // whose Damage is 3.
    const InventoryItem cap{.Name = "Cap", .ID = 7, .ItemRarity = ItemRarity::Rare, .itemData = {{.Damage = 3}}};
    // The inner braces build the item in place inside the signal. Reading the 3 back goes from the
    // item through its pointer to cap, then to the first element of itemData.
    const ShowEquipableObjectData shown{.item = {.ItemData = &cap}, .upgradeStage = 0, .isFixed = true};
    EXPECT_EQ(shown.item.ItemData->itemData[0].Damage, 3);
}

// Covers records declared inside another scope, which are reached by their qualified names and
// must build with designated initializers from outside it.
TEST(SignalCatalogueTest, NestedRecordsBuildThroughTheirOwners) {
    [[maybe_unused]] const records::StartMenu::OnStartLevel start{};
    // Data is an aggregate inside the record, so its own members are named in a second pair of
    // braces and must keep their order too.
    const records::FinishLevelHandler::FinishSignal finish{
        .IsWin = true, .AmountOfPoints = 0, .ShowPoints = false, .Data = {.waves = "3/10", .earned = 12}};
    EXPECT_EQ(finish.Data.waves, "3/10");
    EXPECT_EQ(finish.Data.earned, 12);

    const ClickTutoralUi::ClickTutorialSignal tap{.IsActive = true};
    // Position takes its three components in order, so the y read back below is the second one, 2.
    const ClickTutoralUi::ClickTutorialAnchorPositionSignal hand{.IsActive = true, .Position = {1.0f, 2.0f, 0.0f}};
    EXPECT_TRUE(tap.IsActive);
    EXPECT_EQ(hand.Position.y, 2.0f);
}

} // namespace
} // namespace holdout
