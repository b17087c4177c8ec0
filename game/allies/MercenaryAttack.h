#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"
#include "game/allies/MercenaryState.h"

namespace holdout {

class Animator;
class Behaviour;
class Collider;
class IEnemy;
class Weapon;

// The soldier holds its spot and shoots the nearest living enemy in range, once per weapon recoil. It
// goes back to patrolling after five seconds without a target in all -- quiet spells add up, a new
// target does not reset them.
//
// The shooting runs on the scene's shared routine runner, so it is stopped here on exit rather than by
// the soldier's destruction; the state stops it in its destructor too.
class MercenaryAttack final : public MercenaryState {
public:
    // Fixed rules of the attack state, not tuning: 5 s of quiet in all end it.
    static constexpr float QuietSecondsToLeave = 5.0f;
    // Enemies this far away or farther are never chosen, whatever the search radius.
    static constexpr float SearchBound = 100.0f;
    static constexpr float PauseStepSeconds = 0.25f;

    MercenaryAttack() = default;
    ~MercenaryAttack() override;

    void OnEnterState(MercenaryDataNeeded additionalData) override;
    void OnAction(Vec3 position, LookAtCallback callback) override;
    bool ActionFinished() override;
    void OnExitState() override;
    void UpdateParameters(UpdatedParameters parameters) override;

    // The pause hook the soldier calls.
    void SetPause(bool value) { _isPause = value; }
    bool IsPaused() const { return _isPause; }

    // The living enemy nearest to `position` within the search radius and nearer than SearchBound;
    // null when there is none. Enemies marked dead are skipped.
    IEnemy* ReturnClosestEnemy(Vec3 position);

    IEnemy* CurrentEnemy() const { return _enemy.Get(); }
    float QuietTime() const { return _time; }
    int AdditionalDamage() const { return _additionalDamage; }
    bool IsShooting() const;

private:
    Routine AttackRoutine(Vec3 position, LookAtCallback lookAt);
    void StopAttack();

    Ref<Weapon> _weapon;
    Ref<Animator> _animator;
    Ref<Behaviour> _owner;
    float _enemyCheckRange = 0.0f;
    int _additionalDamage = 0;
    Ref<IEnemy> _enemy;
    float _time = 0.0f;
    bool _isPause = false;
    // Who runs the attack routine, and its handle there.
    Ref<Behaviour> _runner;
    RoutineHandle _attackRoutine{};
    std::vector<Collider*> _hits;
};

} // namespace holdout
