#pragma once

#include <string_view>
#include <vector>

#include "engine/content/TypeBuilderFwd.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"
#include "game/enemies/EnemyBody.h"

namespace holdout {

class Collider;
class IEnemySpawner;
class IDamagebleByZombies;

// A zombie. It is created by a spawn point (or placed in the scene), comes alive a short while after
// ReEnable, picks a target every 1.5 s -- the hero over allied units over the house over towers over
// fences, or the nearest fence while the fence line stands -- walks there over the navmesh and strikes
// everything in reach when its attack animation lands (the clip event calls CheckForEnemies). Killed,
// it drops resources and maybe jetons and a health pickup, and goes back to its spawn point's pool two
// seconds later to be used again.
//
// Until its first activation, and from death to the next one, it is dead: it takes no damage, its
// collider and agent are off and its body is kinematic.
class Enemy : public EnemyBody {
    HOLDOUT_INJECTED(Enemy, EnemyBody)

public:
    // Animation parameter every zombie controller has.
    static constexpr std::string_view AttackTrigger = "Attack";
    static constexpr float OutOfBoundsDistance = 50.0f;
    static constexpr float DespawnSeconds = 2.0f;

    Enemy();

    static void DescribeInjection(InjectionTable<Enemy>& t);
    static void Describe(TypeBuilder<Enemy>& t);

    // The spawn point that created this enemy; it takes the enemy back after death.
    void SetSpawner(IEnemySpawner* spawner);
    // Where it walks when nothing else draws it: the house, or the hero on a stage without one.
    void SetupTargetPos(Vec3 pos);
    // Brings a placed or recycled enemy to life after its enabling delay, with the editor health times
    // `healthMultiplier`.
    void ReEnable(float healthMultiplier);
    // The strike: everything damageable in reach takes the enemy's damage. Called by the attack
    // animation at the moment the blow lands.
    void CheckForEnemies();

    // IEnemy
    void TakeDamage(int damage) override;
    bool IsBoss() const override { return false; }

    float Damage() const { return _damage; }
    IEnemySpawner* Spawner() const;
    Vec3 HousePosition() const { return _housePosition; }

    void OnTriggerEnter(Collider& other) override;

protected:
    void OnSyncStart() override;
    Routine OnSyncLastCallRoutine() override;
    void OnLiveFrame() override;
    Vec3 IdleTarget() const override { return _housePosition; }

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

    bool _fromScene = false;
    float _damage = 10.0f;
    float _attackDelay = 1.5f;
    float _enablingDelay = 0.5f;

private:
    void Activate(float healthMultiplier);
    Routine CheckIfOutOfBounds();
    void InstantiateObjectsOnDie();
    void DropResources();
    void DropJetons();
    void DropHealth();
    void ReturnToSpawner();
    // Switched off between lives: no collider, no agent, kinematic body, bar hidden.
    void SetDormant();

    Ref<IEnemySpawner> _spawner;
    Vec3 _housePosition{0.0f};
    // Counts lives, so a delayed step of an earlier life (its activation, its despawn) does nothing in
    // a later one.
    int _life = 0;
};

} // namespace holdout
