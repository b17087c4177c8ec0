#pragma once

#include <functional>

#include "engine/core/Math.h"
#include "game/allies/MercenaryDataNeeded.h"
#include "game/allies/UpdatedParameters.h"

namespace holdout {

class Transform;

// One thing a soldier does until it is done: walk to a patrol spot, or hold and shoot. The soldier's
// state manager enters a state, lets it act, asks every frame whether it is finished, then leaves it
// for the next one. The base does nothing and is never finished.
class MercenaryState {
public:
    // Turns the soldier to face the given transform.
    using LookAtCallback = std::function<void(Transform&)>;

    MercenaryState() = default;
    MercenaryState(const MercenaryState&) = delete;
    MercenaryState& operator=(const MercenaryState&) = delete;
    virtual ~MercenaryState() = default;

    virtual void OnEnterState(MercenaryDataNeeded additionalData);
    virtual void OnAction(Vec3 position, LookAtCallback callback);
    virtual bool ActionFinished();
    virtual void OnExitState();
    virtual void UpdateParameters(UpdatedParameters parameters);
};

} // namespace holdout
