/*
 * Builds an attack's trigger name from its kind and number, and registers the fields of a boss's
 * attack table with their limits.
 */
#include "game/enemies/BossAttack.h"

#include "engine/content/TypeBuilder.h"
#include "engine/particles/ParticleEmitter.h"

namespace holdout {

// The enum value is used directly as an index, so the names must stand in the same order as the
// enumerators, counted from 0. The result has to match the animation trigger exactly.
std::string BossAttack::Name() const {
    std::string name(EnumNames<BossAttackType>::Names[static_cast<std::size_t>(AttackType)]);
    if (AttackCount != 0) {
        name += std::to_string(AttackCount);
    }
    return name;
}

void BossAttack::Describe(TypeBuilder<BossAttack>& t) {
    t.Field("AttackType", &BossAttack::AttackType).Required();
    t.Field("AttackCount", &BossAttack::AttackCount).Range(0.0, 100.0);
    t.Field("Range", &BossAttack::Range).Range(0.0, 100.0);
    t.Field("Damage", &BossAttack::Damage).Min(0.0);
    t.Field("Cooldown", &BossAttack::Cooldown).Range(0.0, 600.0);
    t.Field("AnimationDuration", &BossAttack::AnimationDuration).Range(0.0, 60.0);
    t.Field("MinDistanceToActivate", &BossAttack::MinDistanceToActivate).Min(0.0);
    t.Field("Partile", &BossAttack::Partile);
    t.Field("CanAttack", &BossAttack::CanAttack);
}

} // namespace holdout
