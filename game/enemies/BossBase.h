#pragma once

#include <array>
#include <optional>
#include <vector>

#include "engine/content/TemplateRef.h"
#include "engine/content/TypeBuilderFwd.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"
#include "framework/di/InjectedMono.h"
#include "game/base/EnemyType.h"
#include "game/base/IBoss.h"
#include "game/base/IEnemy.h"
#include "game/base/signals/FlowSignals.h"
#include "game/enemies/BossAttack.h"

namespace holdout {

class Animator;
class CapsuleCollider;
class Collider;
class ConstructableObjectsHandler;
class IGameController;
class HealthBar;
class NavAgent;
class PlayerController;
class RigidBody;
class Transform;
class WaitSystem;

// What every boss shares: the IEnemy side (health, death flag, freeze), a table of named attacks with
// cooldowns, the ring of offsets area attacks are laid out on, and a zombie-like walk towards the fence
// line, the best target near it or the hero. A boss waits in the stage, hidden, until the wave director
// activates it after the last wave; each boss decides in Activate how it fights.
class BossBase : public InjectedMono, public IEnemy, public IBoss {
    HOLDOUT_INJECTED(BossBase, InjectedMono)

public:
    // Animation parameters every boss controller has.
    static constexpr std::string_view RunFloat = "Run";
    static constexpr std::string_view DeathTrigger = "Death 1";
    // The design fixes the ring (the centre, then 25 squares of eight points 2, 4 ... 50 units out) and the
    // zombie-style target pass every 1.5 s over 500 colliders at most.
    static constexpr int RingSquares = 25;
    static constexpr float RingStep = 2.0f;
    static constexpr int OffsetCount = 1 + 8 * RingSquares;
    static constexpr float TargetPassSeconds = 1.5f;
    static constexpr int MaxSearchHits = 500;

    static void DescribeInjection(InjectionTable<BossBase>& t);
    static void Describe(TypeBuilder<BossBase>& t);

    // IBoss: the base boss does nothing when woken.
    void Activate() override {}

    // IEnemy: the base boss takes no damage.
    void TakeDamage(int /*value*/) override {}
    Transform& EnemyTransform() override;
    bool Died() const override { return _died; }
    void SetDied(bool died) override { _died = died; }
    bool IsFrozen() const override { return _isFrozen; }
    // Frozen, the boss walks at half its normal speed.
    void SetIsFrozen(bool frozen) override;
    bool IsBoss() const override { return true; }

    int Health() const { return _health; }
    int MaxHealth() const { return _maxHealth; }
    EnemyType GetEnemyType() const { return _type; }

    // The first entry of the table of that kind and number, ready or not.
    std::optional<BossAttack> ReturnAttackByType(BossAttackType type, int meleeCount) const;
    // Readies or blocks every entry of that kind and number.
    void SwitchAttackAvailability(BossAttackType type, int animCount, bool value);
    const std::vector<BossAttack>& Attacks() const { return _attacks; }

    // Offsets from an attack's centre; the first `count` are where ShowArea puts its circles.
    const std::array<Vec3, OffsetCount>& InstantiatePositions() const { return _instantiatePositions; }
    // The centre and radius of the current attack, and the circles last shown.
    Vec3 AttackPosition() const { return _attackPosition; }
    float AttackRadius() const { return _attackRadius; }
    const std::vector<Vec3>& AttackPositions() const { return _attackPositions; }

    bool Activated() const { return _activated; }
    bool IsPaused() const { return _paused; }
    // No attack is playing: the next one may be chosen.
    bool CanAttack() const { return _canAttack; }

protected:
    void OnSyncStart() override;

    // Reads the walking speeds, takes the full health and starts the bar and the pause subscription:
    // what every boss does when it wakes. False when it had been activated already.
    bool BeginActivation();
    void OnPause(Pause signal);
    // The frame's pause handling: true when the boss is paused and does nothing else this frame.
    bool HoldForPause();
    // "Run" follows the agent's speed, or 0 while it may not move.
    void UpdateRunParameter();

    // Every 1.5 s: the nearest built fence while the fence line stands, else the most wanted target in
    // reach, else a random built fence or the hero.
    Routine CheckForTargetByPriority();
    Vec3 ChooseTarget();
    void SetDestination(Vec3 position);
    // Colliders within `radius` of the vertical line above `point`, oldest first, at most 500.
    const std::vector<Collider*>& QueryAround(Vec3 point, float radius);

    // The shared death: everything stops, the kill is counted, the body falls and BossDefeated goes out.
    void Die();
    // After a death by damage: maybe jetons, and the in-level bonus roll a zombie makes.
    void StartJetonDrop();
    void RollInGameBonus();

    // The hero's position, or the boss's own when the stage has no hero.
    Vec3 HeroPosition() const;

    NavAgent* Agent() const;
    Animator* GetAnimator() const;
    RigidBody* Body() const;
    HealthBar* GetHealthBar() const;
    WaitSystem* Waits() const;
    IGameController* Controller() const;
    PlayerController* Player() const;

    float _damageRange = 0.0f;
    int _health = 1000;
    float _checkTargetsRange = 10.0f;
    EnemyType _type = EnemyType::BossFirst;
    Ref<Transform> _throwPosition;
    TemplateRef _bossDamageAreaPrefab;
    std::vector<BossAttack> _attacks;
    int _resourcesOnDeath = 0;
    int _healthDropProcent = 0;
    int _jetonsOnDeath = 1;
    int _jetonDropProcent = 0;

    bool _died = false;
    bool _canAttack = true;
    bool _activated = false;
    int _maxHealth = 0;
    float _normalSpeed = 0.0f;
    float _slowSpeed = 0.0f;
    bool _paused = false;
    bool _isFrozen = false;
    Vec3 _attackPosition{0.0f};
    std::vector<Vec3> _attackPositions;
    float _attackRadius = 0.0f;
    std::array<Vec3, OffsetCount> _instantiatePositions{};

private:
    Routine JetonDropRoutine();

    Ref<ConstructableObjectsHandler> _constructableObjectsHandler;
    Ref<PlayerController> _playerController;
    Ref<WaitSystem> _waitSystem;
    Ref<IGameController> _gameController;
    Ref<NavAgent> _agent;
    Ref<CapsuleCollider> _collider;
    Ref<Animator> _animator;
    Ref<RigidBody> _rigidbody;
    Ref<HealthBar> _healthBar;
    std::vector<Collider*> _hits;
};

} // namespace holdout
