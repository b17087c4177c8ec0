#pragma once

#include <cstddef>
#include <vector>

#include "engine/content/TemplateRef.h"
#include "engine/content/TypeBuilderFwd.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "framework/di/InjectedMono.h"
#include "game/base/BuffTypes.h"
#include "game/base/ParticleType.h"
#include "game/base/WeaponType.h"

namespace holdout {

class BuffsHandler;
class IEnemy;
class Missile;
class Transform;
struct UpdateBuffs;

// Turns "hit this enemy for this much" into projectiles. The caller (a shooting module of the hero, a
// tower gun, a helicopter, a mercenary) picks the target and the damage; the weapon takes a projectile
// from its own pool, places and aims it, plays its muzzle effect and launches it with the damage and,
// when it may pass them, the player's buffs.
//
// The base shot -- one projectile from the muzzle at the enemy raised by one unit -- serves Pistol, AK47,
// Uzi, Turret and HeliGun, which differ only in their muzzle effect. The pool grows to the most
// projectiles in flight at once and is never trimmed.
class Weapon : public InjectedMono {
    HOLDOUT_INJECTED(Weapon, InjectedMono)

public:
    // The design aims shots one unit above the enemy's feet.
    static constexpr float AimHeight = 1.0f;

    static void DescribeInjection(InjectionTable<Weapon>& t);
    static void Describe(TypeBuilder<Weapon>& t);

    int Damage() const { return _damage; }
    // Pause between bursts, seconds.
    float Recoil() const { return _recoil; }

    // One shot at `enemy` (nothing for null).
    virtual void DamageEnemy(IEnemy* enemy, int damage);
    // The muzzle effect; none in the base.
    virtual void TriggerParticles();

    // The first pooled projectile, taken out of the pool, or a new one from the projectile template
    // (null when the weapon has none). A new one is made at the muzzle, in no parent.
    Missile* ReturnBullet();
    // A spent projectile comes back; the projectile calls this itself.
    void AddInPool(Missile& missile);
    // Hero weapons pass buffs once a shooting module mounts them; other weapons never do.
    void CanReceiveBuffs(bool value) { _canReceiveBuffs = value; }
    bool ReceivesBuffs() const { return _canReceiveBuffs; }
    // The scene's debuff ticker, which projectiles take from their weapon; null in a scene without one.
    BuffsHandler* ReturnBuffsHandler() const;
    WeaponType ReturnWeaponType() const { return _weaponType; }
    // The buffs the player has won, as the buff manager last sent them.
    const std::vector<BuffTypes>& Buffs() const { return _buffs; }

    std::size_t PoolSize() const { return _missiles.size(); }
    Transform* Muzzle() const { return _muzzle.Get(); }
    const TemplateRef& BulletTemplate() const { return _bullet; }

    // Editor values, for a weapon built in code; set before it wakes.
    void SetDamage(int damage) { _damage = damage; }
    void SetRecoil(float recoil) { _recoil = recoil; }
    void SetMuzzle(Transform* muzzle) { _muzzle = muzzle; }
    void SetWeaponType(WeaponType type) { _weaponType = type; }
    void SetBulletTemplate(TemplateRef bullet) { _bullet = bullet; }

protected:
    // The aim point of a plain shot at `enemy`.
    static Vec3 AimPoint(IEnemy& enemy);
    // The buff list a projectile of this weapon carries, or null.
    const std::vector<BuffTypes>* PassedBuffs() const { return _canReceiveBuffs ? &_buffs : nullptr; }
    const std::vector<BuffTypes>* AllBuffs() const { return &_buffs; }
    // Takes a projectile, places it at `start`, activates it and turns it toward `aim`; null when there
    // is none to take.
    Missile* PlaceBullet(Vec3 start, Vec3 aim);
    // Hands a placed projectile its flight: `Fly` on its IBullet.
    void Launch(Missile& missile, Vec3 aim, const std::vector<BuffTypes>* buffs, int damage,
                std::vector<Vec3> path = {});
    // Fires the scene's particle signal at the muzzle (the weapon's own position without one).
    void EmitAtMuzzle(ParticleType type, Vec3 direction, int count);
    Vec3 MuzzlePosition() const;

private:
    void OnUpdateBuffs(const UpdateBuffs& signal);

    Ref<BuffsHandler> _buffsHandler;
    int _damage = 10;
    float _recoil = 0.5f;
    Ref<Transform> _muzzle;
    WeaponType _weaponType = WeaponType::Pistol;
    TemplateRef _bullet;
    std::vector<BuffTypes> _buffs;
    std::vector<Ref<Missile>> _missiles;
    bool _canReceiveBuffs = false;
};

} // namespace holdout
