#pragma once

#include "game/base/BuffTypes.h"

namespace holdout {

// The values of one upgrade offer. Which of them apply depends on the offer's kind: personal offers read
// the hero's stats, AI offers the soldier bonuses, global offers the bullet buff.
struct UpgradeConfig {
    float ReloadTime = 0.0f;
    int Damage = 0;
    int BulletsPerShoot = 0;
    float MovingSpeed = 0.0f;
    float ShootingRange = 0.0f;
    int SoldierDamage = 0;
    float SoldierHealth = 0.0f;
    float PlayerHealProcent = 0.0f;
    BuffTypes BuffType{};

    // Content gives the buff by its number (Piercing 0 ... Bleed 6) until the buff kinds have content names.
    void SetBuffTypeIndex(int index) { BuffType = static_cast<BuffTypes>(index); }
    static constexpr int LastBuffTypeIndex = 6;
};

} // namespace holdout
