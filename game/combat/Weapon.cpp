/*
 * Carries one shot from target to flight: an aim point above the enemy, a projectile from the pool
 * or the template, placement, the muzzle effect, then Fly on its IBullet. Derived weapons override
 * the effect or the whole shot and reuse the same protected steps. PlaceBullet must come before
 * Launch, which neither moves nor activates the projectile. Spent projectiles return through
 * AddInPool, and the UpdateBuffs signal replaces the buff list.
 */
#include "game/combat/Weapon.h"

#include <algorithm>
#include <utility>

#include "engine/content/TypeBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "game/base/IEnemy.h"
#include "game/base/signals/CombatSignals.h"
#include "game/combat/BuffsHandler.h"
#include "game/combat/IBullet.h"
#include "game/combat/Missile.h"

namespace holdout {

void Weapon::DescribeInjection(InjectionTable<Weapon>& t) {
    t.Find(&Weapon::_buffsHandler).Sub(&Weapon::OnUpdateBuffs);
}

void Weapon::Describe(TypeBuilder<Weapon>& t) {
    t.Field("_damage", &Weapon::_damage).Min(0.0);
    t.Field("_recoil", &Weapon::_recoil).Min(0.0);
    t.Field("_muzzle", &Weapon::_muzzle);
    t.Field("_weaponType", &Weapon::_weaponType);
    t.Field("_bullet", &Weapon::_bullet).Required();
}

void Weapon::DamageEnemy(IEnemy* enemy, int damage) {
    if (enemy == nullptr) {
        return;
    }
    const Vec3 aim = AimPoint(*enemy);
    Missile* missile = PlaceBullet(MuzzlePosition(), aim);
    if (missile == nullptr) {
        return;
    }
    // Comes after the null check, so a weapon that gets no projectile shows no muzzle effect.
    TriggerParticles();
    Launch(*missile, aim, PassedBuffs(), damage);
}

void Weapon::TriggerParticles() {}

BuffsHandler* Weapon::ReturnBuffsHandler() const {
    if (BuffsHandler* handler = _buffsHandler.Get()) {
        return handler;
    }
    // A weapon that woke before the ticker did still finds it.
    return GetScene().FindObjectOfType<BuffsHandler>();
}

// Reuses the projectile that has waited longest, since entries leave at the front and return at
// the back. The template is used only once the pool has run empty.
Missile* Weapon::ReturnBullet() {
    while (!_missiles.empty()) {
        const Ref<Missile> pooled = _missiles.front();
        _missiles.erase(_missiles.begin());
        // A pooled projectile destroyed meanwhile (its scene object removed by someone else) is skipped.
        if (Missile* missile = pooled.Get()) {
            return missile;
        }
    }
    if (_bullet.IsEmpty()) {
        return nullptr;
    }
    const Transform* muzzle = _muzzle.Get();
    const Transform& at = muzzle != nullptr ? *muzzle : GetTransform();
    GameObject& made = _bullet.Instantiate(GetScene(), at.Position(), at.Rotation());
    auto* missile = made.GetComponent<Missile>();
    if (missile == nullptr) {
        Log::Error("Weapon '{}': projectile template '{}' has no Missile", GetGameObject().Name(), _bullet.Name());
        // The object is already in the scene by now, so without this each failed shot would leave
        // one behind.
        GetScene().Destroy(made);
        return nullptr;
    }
    return missile;
}

void Weapon::AddInPool(Missile& missile) {
    // Handing the same projectile back twice must not let two shots take it at once.
    const bool pooled = std::any_of(_missiles.begin(), _missiles.end(),
                                    [&missile](const Ref<Missile>& entry) { return entry.Get() == &missile; });
    if (!pooled) {
        _missiles.emplace_back(&missile);
    }
}

Vec3 Weapon::AimPoint(IEnemy& enemy) {
    return enemy.EnemyTransform().Position() + Vec3(0.0f, AimHeight, 0.0f);
}

Missile* Weapon::PlaceBullet(Vec3 start, Vec3 aim) {
    Missile* missile = ReturnBullet();
    if (missile == nullptr) {
        return nullptr;
    }
    GameObject& object = missile->GetGameObject();
    Transform& transform = object.GetTransform();
    transform.SetPosition(start);
    // Moved before activation, so a reused projectile does not become active where its last flight
    // ended.
    object.SetActive(true);
    const Vec3 to = aim - start;
    // This is a squared length, so 1e-8 stands for 0.0001 units; any closer and there is no usable
    // direction, so the old rotation stays.
    if (glm::dot(to, to) > 1e-8f) {
        transform.LookAt(aim);
    }
    return missile;
}

void Weapon::Launch(Missile& missile, Vec3 aim, const std::vector<BuffTypes>* buffs, int damage,
                    std::vector<Vec3> path) {
    auto* bullet = missile.GetGameObject().GetComponent<IBullet>();
    if (bullet == nullptr) {
        Log::Error("Weapon '{}': projectile '{}' has no bullet to fly", GetGameObject().Name(),
                   missile.GetGameObject().Name());
        return;
    }
    // A non-null list from PassedBuffs is this weapon's own `_buffs`, not a copy, so a pointer
    // kept after this call sees later updates and is valid only while the weapon lives.
    bullet->Fly(aim, this, buffs, damage, std::move(path));
}

Vec3 Weapon::MuzzlePosition() const {
    const Transform* muzzle = _muzzle.Get();
    return muzzle != nullptr ? muzzle->Position() : GetTransform().Position();
}

void Weapon::EmitAtMuzzle(ParticleType type, Vec3 direction, int count) {
    if (SignalBus* bus = _signalBus.Get()) {
        // Qualified because inside Weapon the bare name means the member function, not the signal
        // struct.
        bus->Fire(holdout::TriggerParticles{
            .emitPosition = MuzzlePosition(), .direction = direction, .particleType = type, .emitCount = count});
    }
}

void Weapon::OnUpdateBuffs(const UpdateBuffs& signal) {
    _buffs = signal.buffs;
}

} // namespace holdout
