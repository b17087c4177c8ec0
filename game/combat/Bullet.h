#pragma once

#include <cstdint>
#include <vector>

#include "engine/content/AssetRef.h"
#include "engine/content/TypeBuilderFwd.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"
#include "framework/di/InjectedMono.h"
#include "game/base/BuffTypes.h"
#include "game/base/signals/FlowSignals.h"
#include "game/combat/BuffsConfig.h"
#include "game/combat/IBullet.h"

namespace holdout {

class BuffsHandler;
class Collider;
class IEnemy;
class ThunderAttack;
class TrailRenderer;
class Weapon;

// The straight projectile. It flies along its own forward for 8 s of unpaused time and hits the first
// enemy it touches, handing it the shot's damage and the player's buffs; a piercing bullet keeps going
// through every enemy on its line. Spent, it goes back to the pool of the weapon that fired it, or
// destroys itself when that weapon is gone.
//
// Contacts are checked by ray as well as by trigger: every frame the bullet casts from where it was to
// where it is, so a zombie it jumps over between two physics ticks is hit all the same. Each enemy is hit
// at most once per flight, whichever check finds it first.
class Bullet : public InjectedMono, public IBullet {
    HOLDOUT_INJECTED(Bullet, InjectedMono)

public:
    // The design fixes a bullet's flight at 8 s of unpaused time, looked at again every 0.1 s while paused.
    static constexpr float LifetimeSeconds = 8.0f;
    static constexpr float PausePollSeconds = 0.1f;

    static void DescribeInjection(InjectionTable<Bullet>& t);
    static void Describe(TypeBuilder<Bullet>& t);

    void Fly(Vec3 pos, Weapon* weapon, const std::vector<BuffTypes>* buffs, int damage,
             std::vector<Vec3> path) override;
    // Ends the flight: back to the weapon's pool (trail cleared, object deactivated), or destroyed when
    // the weapon no longer exists.
    void StopFlyRoutine();
    // Raises the flag of every buff type in `buffs` (nothing for null). Flags are never lowered: a pooled
    // bullet keeps the buffs of its earlier flights.
    void HandleBuffs(const std::vector<BuffTypes>* buffs);
    // What the buffs do to an enemy just hit. A bullet that does not pierce ends its flight here; the
    // push, the lightning and the debuff act all the same.
    void ExecuteBuffs(IEnemy& enemy);
    // The damage-over-time types among `buffs`, in list order.
    static std::vector<BuffTypes> ReturnEnemyDebuffs(const std::vector<BuffTypes>& buffs);

    float FlySpeed() const { return _flySpeed; }
    void SetFlySpeed(float speed) { _flySpeed = speed; }
    const BuffsConfig* GetBuffsConfig() const { return _buffsConfig.Get(); }
    // Editor value, for a bullet built in code.
    void SetBuffsConfig(AssetRef<BuffsConfig> config) { _buffsConfig = config; }
    // The debuff ticker this bullet hands its debuffs to, once it has needed one.
    BuffsHandler* GetBuffsHandler() const;
    int CurrentDamage() const { return _currentDamage; }
    bool IsFlying() const { return _flying; }
    bool IsPaused() const { return _pause; }
    // Unpaused seconds of the current flight so far.
    float FlownSeconds() const { return _flown; }
    Weapon* GetWeapon() const;
    const std::vector<BuffTypes>& LastBuffs() const { return _lastBuffs; }
    bool FlyThrough() const { return _flyThrough; }
    bool HasImpulse() const { return _impulse; }
    bool HasFire() const { return _fire; }
    bool HasLighting() const { return _lighting; }
    bool HasFreeze() const { return _freeze; }
    bool HasPoison() const { return _poison; }
    bool HasBleed() const { return _bleed; }

    void OnTriggerEnter(Collider& other) override;

private:
    Routine FlyForward(float time);
    void OnPause(Pause signal);
    // Casts from the last position to the current one and hits every enemy collider on the way, nearest
    // first, as long as the flight lasts.
    void SweepFrom(Vec3 from);
    // The one hit path of both checks: damage, then buffs.
    void Impact(Collider& collider);
    // Impulse, lightning and the debuff, in that order.
    void ExecuteImpactBuffs(IEnemy& enemy);
    void PushEnemy(IEnemy& enemy);
    void Debuff(IEnemy& enemy);
    // The buff's strength; zero for a kind the config lacks, or without a config.
    BuffProperty Property(BuffTypes type) const;

    float _flySpeed = 40.0f;
    AssetRef<BuffsConfig> _buffsConfig;
    Ref<ThunderAttack> _thunderAttack;
    Ref<TrailRenderer> _trailRenderer;
    Ref<BuffsHandler> _buffsHandler;
    Ref<Weapon> _weapon;
    RoutineHandle _flyRoutine{};
    std::vector<BuffTypes> _lastBuffs;
    int _currentDamage = 0;
    bool _pause = false;
    bool _flying = false;
    float _flown = 0.0f;
    // Enemies this flight has hit already (instance ids), so the ray and the trigger never hit one twice.
    std::vector<std::uint64_t> _hitThisFlight;

    bool _flyThrough = false;
    bool _impulse = false;
    bool _fire = false;
    bool _lighting = false;
    bool _freeze = false;
    bool _poison = false;
    bool _bleed = false;
};

} // namespace holdout
