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
class IGameController;
class HealthBar;
class NavAgent;
class RigidBody;
class WaitSystem;

// What zombies and bosses have alike: the parts they live in (agent, capsule, animator, body, health
// bar), their health, how a pause and a freeze hold them, the walk to the most wanted target every
// 1.5 s, the fall when they die, and the drop rolls, jeton throw and bonus roll of a kill. Enemy and
// BossBase add how each comes alive, fights and leaves.
class EnemyBody : public InjectedMono, public IEnemy {
    HOLDOUT_INJECTED(EnemyBody, InjectedMono)

public:
    // Animation parameter every zombie and boss controller has.
    static constexpr std::string_view RunFloat = "Run";
    // The target search looks at this many colliders at most.
    static constexpr int MaxSearchHits = 500;
    static constexpr float TargetPassSeconds = 1.5f;

    static void DescribeInjection(InjectionTable<EnemyBody>& t);
    // The fields whose meaning and limits are the same for zombies and bosses.
    static void Describe(TypeBuilder<EnemyBody>& t);

    // IEnemy
    Transform& EnemyTransform() override;
    bool Died() const override { return _isDead; }
    void SetDied(bool died) override { _isDead = died; }
    bool IsFrozen() const override { return _isFrozen; }
    // Frozen, it walks at half its normal speed.
    void SetIsFrozen(bool frozen) override;

    int Health() const { return _health; }
    int MaxHealth() const { return _maxHealth; }
    float DamageRange() const { return _damageRange; }
    EnemyType GetEnemyType() const { return _type; }
    bool IsPaused() const { return _paused; }
    // No attack is playing: the next one may start.
    bool CanAttack() const { return _canAttack; }

    // While in play and not paused: what the kind does this frame, then the walk blend.
    void Update() override;

protected:
    // What a kind starts with before content sets its fields.
    struct Defaults {
        int health = 0;
        float damageRange = 0.0f;
        EnemyType type{};
        int resourcesOnDeath = 0;
        // Whether it counts as dead before it first comes alive.
        bool dead = false;
    };
    explicit EnemyBody(const Defaults& defaults);

    // Whether it walks and acts this frame.
    virtual bool InPlay() const { return !_isDead; }
    // This frame's own doings of the kind, while in play and not paused.
    virtual void OnLiveFrame() {}

    // Paused, it stands: its agent stops, its animation freezes and its body is held. Dead, it stays
    // switched off whatever the pause says.
    void OnPause(Pause signal);
    // The controller's pause counts as the signal. True while paused.
    bool HoldForPause();
    // "Run" follows the agent's speed, or 0 while it may not move.
    void UpdateRunParameter();
    // The agent's speed as content set it is the normal one; frozen is half of it, at once if a freeze
    // came first.
    void ReadWalkingSpeeds();
    // The bar shows this life's health as full, so a stronger life still shows its losses.
    void ShowFullHealth();
    // Counted among the live enemies while alive, so the wave director waits for it.
    void CountAlive();

    // Every 1.5 s: the nearest built fence while the fence line stands, else the most wanted target in
    // reach, else a built fence anywhere or, with none, IdleTarget.
    Routine CheckForTargetByPriority();
    Vec3 ChooseTarget();
    // Where it walks when nothing draws it.
    virtual Vec3 IdleTarget() const = 0;
    void SetDestination(Vec3 position);
    // Colliders within `radius` of the vertical line above `point`, oldest first, at most 500.
    const std::vector<Collider*>& QueryAround(Vec3 point, float radius);

    // Takes the hit while alive; true when it was this hit that emptied the health.
    bool LoseHealth(int damage);
    // The fall both die alike: its routines stop, the bar goes, the kill is counted, and it is no longer
    // hit, pushed or steered. False when it was dead already: one death per life.
    bool FallDead();
    // A drop that comes with `percent` chance out of a hundred, rolled only when there is one to make.
    bool RollsDrop(int percent);
    // A jeton from the controller's pool, thrown up from above the fallen body; none when the pool is dry.
    void ThrowJeton();
    // One kill in ten offers the in-game bonus crate.
    void RollInGameBonus();

    NavAgent* Agent() const;
    Animator* GetAnimator() const;
    RigidBody* Body() const;
    CapsuleCollider* Capsule() const;
    HealthBar* GetHealthBar() const;
    WaitSystem* Waits() const;
    IGameController* Controller() const;

    float _damageRange;
    int _health;
    float _checkTargetsRange = 10.0f;
    EnemyType _type;
    int _resourcesOnDeath;
    int _healthDropProcent = 0;
    int _jetonsOnDeath = 1;
    int _jetonDropProcent = 0;

    bool _isDead;
    bool _canAttack = true;
    bool _paused = false;
    bool _isFrozen = false;
    int _maxHealth = 0;

private:
    Ref<ConstructableObjectsHandler> _constructableObjectsHandler;
    Ref<WaitSystem> _waitSystem;
    Ref<IGameController> _gameController;
    Ref<NavAgent> _agent;
    Ref<CapsuleCollider> _collider;
    Ref<Animator> _animator;
    Ref<RigidBody> _rigidbody;
    Ref<HealthBar> _healthBar;

    float _normalSpeed = 0.0f;
    float _slowSpeed = 0.0f;
    std::vector<Collider*> _hits;
};

} // namespace holdout
