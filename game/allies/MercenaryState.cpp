/*
 * Supplies do-nothing defaults, so a state overrides only the steps it needs; one that leaves
 * ActionFinished alone never reports an end.
 */
#include "game/allies/MercenaryState.h"

namespace holdout {

void MercenaryState::OnEnterState(MercenaryDataNeeded /*additionalData*/) {}

void MercenaryState::OnAction(Vec3 /*position*/, LookAtCallback /*callback*/) {}

bool MercenaryState::ActionFinished() {
    return false;
}

void MercenaryState::OnExitState() {}

void MercenaryState::UpdateParameters(UpdatedParameters /*parameters*/) {}

} // namespace holdout
