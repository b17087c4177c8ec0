/*
 * Stores the given state unchecked; the update hook does nothing here.
 */
#include "game/combat/Handler.h"

namespace holdout {

void Handler::SetState(State state) {
    _state = state;
}

void Handler::OnUpdate(State /*state*/) {}

} // namespace holdout
