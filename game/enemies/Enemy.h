#pragma once

#include <string_view>
#include <vector>

#include "engine/content/TypeBuilderFwd.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"
#include "framework/di/InjectedMono.h"
#include "game/base/EnemyType.h"
#include "game/base/IEnemy.h"
#include "game/base/signals/FlowSignals.h"

namespace holdout {

class Animator;
class CapsuleCollider;
class Collider;
class ConstructableObjectsHandler;
class IEnemySpawner;
class IGameController;
class HealthBar;
class IDamagebleByZombies;
class NavAgent;
class RigidBody;
class WaitSystem;

// A zombie. It is created by a spawn point (or placed in the scene), comes alive a short while after
// ReEnable, picks a target every 1.5 s -- the hero over allied units over the house over towers over
// fences, or the nearest fence while the fence line stands -- walks there over the navmesh and strikes
// everything in reach when its attack animation lands (the clip event calls CheckForEnemies). Killed,
// it drops resources and maybe jetons and a health pickup, and goes back to its spawn point's pool two
// seconds later to be used again.
//
// Until its first activation, and from death to the next one, it is dead: it takes no damage, its
// collider and agent are off and its body is kinematic.
class Enemy : public InjectedMono, public IEnemy {
    HOLDOUT_INJECTED(Enemy, InjectedMono)

public:
    // Animation parameters every zombie controller has.
    static constexpr std::string_view AttackTrigger = "Attack";
    static constexpr std::string_view RunFloat = "Run";
    // The design fixes these: the target search looks at 500 colliders at most, once every 1.5 s; an enemy
    // 50 units or more from its destination dies; a dead one is put away 2 s after dying.
    static constexpr int MaxSearchHits = 500;
    static constexpr float TargetPassSeconds = 1.5f;
    static constexpr float OutOfBoundsDistance = 50.0f;
    static constexpr float DespawnSeconds = 2.0f;

    static void DescribeInjection(InjectionTable<Enemy>& t);
    static void Describe(TypeBuilder<Enemy>& t);

    // The spawn point that created this enemy; it takes the enemy back after death.
    void SetSpawner(IEnemySpawner* spawner);
    // Where it walks when nothing else draws it: the house, or the hero on a stage without one.
    void SetupTargetPos(Vec3 pos);
    // Brings a placed or recycled enemy to life after its enabling delay, with the editor health times
    // `healthMultiplier`.
    void ReEnable(float healthMultiplier);
    EnemyType GetEnemyType() const { return _type; }
    // The strike: everything damageable in reach takes the enemy's damage. Called by the attack
    // animation at the moment the blow lands.
    void CheckForEnemies();

    // IEnemy
    void TakeDamage(int damage) override;
    Transform& EnemyTransform() override;
    bool Died() const override { return _isDead; }
    void SetDied(bool died) override { _isDead = died; }
    bool IsFrozen() const override { return _isFrozen; }
    // Frozen, the enemy walks at half its normal speed.
    void SetIsFrozen(bool frozen) override;
    bool IsBoss() const override { return false; }

    int Health() const { return _health; }
    int MaxHealth() const { return _maxHealth; }
    float Damage() const { return _damage; }
    float DamageRange() const { return _damageRange; }
    bool IsPaused() const { return _paused; }
    bool CanAttack() const { return _canAttack; }
    IEnemySpawner* Spawner() const;
    Vec3 HousePosition() const { return _housePosition; }

    void Update() override;
    void OnTriggerEnter(Collider& other) override;

protected:
    void OnSyncStart() override;
    Routine OnSyncLastCallRoutine() override;

    // Hooks of the variants.
    // At once on ReEnable, before the enabling delay.
    virtual void OnEnabling() {}
    // At the end of death.
    virtual void OnDieAction() {}
    // Every frame while alive: stop and attack when close enough, walk otherwise.
    virtual void CheckForArrivingAtDestination();
    // What the strike does to the targets in reach, in the order the query found them (one object with
    // two colliders in reach is listed twice).
    virtual void AttackEnemies(const std::vector<Ref<IDamagebleByZombies>>& damageableColliders);

    // The attack: face the destination, start the attack animation, and allow the next attack
    // `_attackDelay` seconds later.
    Routine AttackRoutine();
    // Death without drops or bonus roll (out of bounds, kill volumes) goes straight here.
    void OnDie();
    void OnPause(Pause signal);

    NavAgent* Agent() const;
    Animator* GetAnimator() const;
    RigidBody* Body() const;
    HealthBar* GetHealthBar() const;

    bool _fromScene = false;
    float _damage = 10.0f;
    float _damageRange = 1.5f;
    int _health = 100;
    float _checkTargetsRange = 10.0f;
    float _attackDelay = 1.5f;
    float _enablingDelay = 0.5f;
    EnemyType _type = EnemyType::SlowZombie;
    int _resourcesOnDeath = 1;
    int _healthDropProcent = 0;
    int _jetonsOnDeath = 1;
    int _jetonDropProcent = 0;

    bool _isDead = true;
    bool _canAttack = true;
    bool _paused = false;
    bool _isFrozen = false;

private:
    void Activate(float healthMultiplier);
    Routine CheckForTargetByPriority();
    Routine CheckIfOutOfBounds();
    void SetDestination(Vec3 position);
    Vec3 ChooseTarget();
    // Colliders within `radius` of the vertical line above the enemy, oldest first, at most 500.
    const std::vector<Collider*>& QueryAround(float radius);
    void InstantiateObjectsOnDie();
    void DropResources();
    void DropJetons();
    void DropHealth();
    void RollInGameBonus();
    void ReturnToSpawner();
    // Switched off between lives: no collider, no agent, kinematic body, bar hidden.
    void SetDormant();

    Ref<ConstructableObjectsHandler> _constructableObjectsHandler;
    Ref<WaitSystem> _waitSystem;
    Ref<IGameController> _gameController;
    Ref<NavAgent> _agent;
    Ref<CapsuleCollider> _collider;
    Ref<Animator> _animator;
    Ref<RigidBody> _rigidbody;
    Ref<HealthBar> _healthBar;

    Ref<IEnemySpawner> _spawner;
    Vec3 _housePosition{0.0f};
    int _maxHealth = 0;
    float _normalSpeed = 0.0f;
    float _slowSpeed = 0.0f;
    // Counts lives, so a delayed step of an earlier life (its activation, its despawn) does nothing in
    // a later one.
    int _life = 0;
    std::vector<Collider*> _hits;
};

} // namespace holdout
