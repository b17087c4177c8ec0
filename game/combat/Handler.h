#pragma once

#include "framework/di/InjectedMono.h"
#include "game/combat/State.h"

namespace holdout {

// One part of the hero's behaviour (moving, animating, attacking). The PlayerController on the same
// object hands every handler the shared state when it changes (SetState) and steps them all once per
// physics tick (OnUpdate), in the order they sit on the object.
class Handler : public InjectedMono {
    HOLDOUT_INJECTED(Handler, InjectedMono)

public:
    virtual void SetState(State state);
    // One physics tick; `state` is the controller's current state.
    virtual void OnUpdate(State state);
    State GetState() const { return _state; }

protected:
    State _state = State::Attack;
};

} // namespace holdout
