/*
 * Declares the signal records for the hero's weapon, stats and buffs, the soldiers' bonuses,
 * particle effects, the revive and the danger warnings. They hold data only, and some carry no
 * fields because their type alone is the message. Upgrade configs travel as plain pointers,
 * whereas the list of buffs is held by value.
 */
#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "framework/signals/ISignal.h"
#include "game/base/BuffTypes.h"
#include "game/base/ParticleType.h"
#include "game/base/UpgradeConfig.h"
#include "game/base/WeaponType.h"

namespace holdout {

class Transform;

// The hero, its weapons and buffs, the soldier bonuses, the revive and the danger warnings.

struct CreateNewWeapon {
    using Signal = ISignal;
    // Left unset, this is AK47, the enumerator with value 0, so a sender has to name the weapon it
    // wants.
    WeaponType weaponType{};
};

struct WeaponCreated {
    using Signal = ISignal;
};

struct UpgradePlayerStats {
    using Signal = ISignal;
    // Null unless the sender sets it, and not owned by the record.
    const UpgradeConfig* upgradConfig = nullptr;
};

struct UpgradePlayerStatsByClothes {
    using Signal = ISignal;
    int Health = 0;
    int Damage = 0;
    // A whole number, unlike the float UpgradeConfig::MovingSpeed, so a fractional speed would be
    // cut off here.
    int MoveSpeed = 0;
};

struct ActivateModules {
    using Signal = ISignal;
    bool value = false;
};

struct AcquireBuff {
    using Signal = ISignal;
    const UpgradeConfig* config = nullptr;
};

struct UpdateBuffs {
    using Signal = ISignal;
    std::vector<BuffTypes> buffs{};
};

struct UpdateSoldiersParameters {
    using Signal = ISignal;
    int damage = 0;
    float health = 0.0f;
    bool reheal = false;
};

struct UpdateSoldiers {
    using Signal = ISignal;
    int additionalDamage = 0;
    float additionalHealth = 0.0f;
    bool reheal = false;
};

struct BuffEffectSoldiers {
    using Signal = ISignal;
};

struct TriggerParticles {
    using Signal = ISignal;
    Vec3 emitPosition{};
    // A zero direction keeps the effect's own orientation.
    Vec3 direction{};
    ParticleType particleType{};
    // Starts at 0 and the type at Shoot, so a sender should set both.
    int emitCount = 0;
};

struct ReviveShieldEffect {
    using Signal = ISignal;
    Ref<Transform> target{};
    float duration = 0.0f; // seconds
};

struct SecondChance {
    using Signal = ISignal;
};

struct BoostPlayerWhenRevive {
    using Signal = ISignal;
    float BoostProcent = 0.0f;
};

struct ActivateRevievCanvas {
    using Signal = ISignal;
};

struct WarningAboutHouseDanger {
    using Signal = ISignal;
    bool show = false;
    float healthProcent = 0.0f;
};

struct ShowHelicopterIcon {
    using Signal = ISignal;
    bool show = false;
};

} // namespace holdout
