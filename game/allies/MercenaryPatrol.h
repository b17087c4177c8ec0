#pragma once

#include <string_view>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/allies/MercenaryState.h"

namespace holdout {

class Animator;
class Behaviour;
class NavAgent;

// The soldier walks to one random spot around the defended point, then the patrol is over and the
// soldier holds there to shoot. Spots lie within half the range across (x) and the whole range along z.
class MercenaryPatrol final : public MercenaryState {
public:
    static constexpr std::string_view RunningTrigger = "Running";
    static constexpr std::string_view AimTrigger = "Aim";
    // Fixed by the design: the spot counts as reached this close.
    static constexpr float ArrivalDistance = 0.5f;

    void OnEnterState(MercenaryDataNeeded additionalData) override;
    void OnAction(Vec3 position, LookAtCallback callback) override;
    bool ActionFinished() override;
    void OnExitState() override;

    // The spot drawn by the last action; none before it.
    bool HasSpot() const { return _hasSpot; }
    Vec3 Spot() const { return _spot; }

private:
    Vec3 _housePosition{0.0f};
    float _patrolRange = 0.0f;
    Ref<NavAgent> _aiPath;
    Ref<Animator> _animator;
    Ref<Behaviour> _owner;
    Vec3 _spot{0.0f};
    bool _hasSpot = false;
    // The agent refused the spot (off the mesh, no mesh at all): there is nowhere to walk, so the patrol
    // ends instead of waiting for an arrival that cannot come.
    bool _spotRefused = false;
};

} // namespace holdout
