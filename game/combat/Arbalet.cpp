/*
 * Replaces Weapon's handling of a hit with a launched missile: it aims at the enemy, places the
 * missile at the weapon and launches it with the damage and the passed buffs.
 */
#include "game/combat/Arbalet.h"

#include "engine/content/TypeBuilder.h"
#include "engine/core/Transform.h"
#include "game/base/IEnemy.h"
#include "game/combat/Missile.h"

namespace holdout {

void Arbalet::Describe(TypeBuilder<Arbalet>& t) {
    t.Inherit<Weapon>();
}

void Arbalet::DamageEnemy(IEnemy* enemy, int damage) {
    if (enemy == nullptr) {
        return;
    }
    const Vec3 aim = AimPoint(*enemy);
    Missile* missile = PlaceBullet(GetTransform().Position(), aim);
    if (missile == nullptr) {
        return;
    }
    // Comes after the null check, so no flash shows without a bolt.
    TriggerParticles();
    Launch(*missile, aim, PassedBuffs(), damage);
}

void Arbalet::TriggerParticles() {
    EmitAtMuzzle(ParticleType::ArbaletParticle, GetTransform().Forward(), 0);
}

} // namespace holdout
