/*
 * Draws one random spot near the defended point, sends the navigation agent there and reports the
 * end once it is close enough or cannot go. OnEnterState stores the range and enables the agent
 * before OnAction sets a destination; OnExitState disables it again and triggers the aim
 * animation.
 */
#include "game/allies/MercenaryPatrol.h"

#include <utility>

#include "engine/animation/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/RandomService.h"
#include "engine/nav/NavAgent.h"

namespace holdout {

void MercenaryPatrol::OnEnterState(MercenaryDataNeeded additionalData) {
    _housePosition = additionalData.housePosition;
    _patrolRange = additionalData.patrolRange;
    _aiPath = std::move(additionalData.aiPath);
    _animator = std::move(additionalData.animator);
    _owner = std::move(additionalData.owner);
    if (Animator* animator = _animator.Get()) {
        animator->SetTrigger(RunningTrigger);
    }
    if (NavAgent* agent = _aiPath.Get()) {
        agent->SetEnabled(true);
    }
}

void MercenaryPatrol::OnAction(Vec3 /*position*/, LookAtCallback /*callback*/) {
    Behaviour* owner = _owner.Get();
    if (owner == nullptr) {
        _spotRefused = true;
        return;
    }
    RandomService& random = owner->GetEngine().GetRandom();
    // With a range of 8, x shifts by -4 to 4 and z by -8 to 8, while the height stays that of the
    // defended point.
    const float dx = random.Range(-0.5f * _patrolRange, 0.5f * _patrolRange);
    const float dz = random.Range(-_patrolRange, _patrolRange);
    _spot = _housePosition + Vec3(dx, 0.0f, dz);
    _hasSpot = true;
    NavAgent* agent = _aiPath.Get();
    _spotRefused = agent == nullptr || !agent->SetDestination(_spot);
}

bool MercenaryPatrol::ActionFinished() {
    // Tested before the distance, since a refused destination leaves no walk whose remaining
    // distance could mean arrival.
    if (_spotRefused) {
        return true;
    }
    const NavAgent* agent = _aiPath.Get();
    return agent == nullptr || agent->RemainingDistance() < ArrivalDistance;
}

void MercenaryPatrol::OnExitState() {
    if (NavAgent* agent = _aiPath.Get()) {
        agent->SetEnabled(false);
    }
    if (Animator* animator = _animator.Get()) {
        animator->SetTrigger(AimTrigger);
    }
}

} // namespace holdout
