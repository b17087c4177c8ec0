/*
 * Counts units paid into a one-shot pad until they reach the price, then invokes the wired
 * actions, stops the payout and refuses the hero from then on.
 */
#include "game/economy/ResourceTakerWithAction.h"

#include "engine/content/TypeBuilder.h"
#include "engine/core/Transform.h"
#include "game/economy/ResourcesController.h"

namespace holdout {

void ResourceTakerWithAction::Describe(TypeBuilder<ResourceTakerWithAction>& t) {
    t.Inherit<BuildPad>();
    t.Field("_initialPrice", &ResourceTakerWithAction::_initialPrice).Required().Min(1.0);
    t.Field("_actions", &ResourceTakerWithAction::_actions);
}

bool ResourceTakerWithAction::AcceptsHero(ResourcesController& /*backpack*/) {
    return _canSpend;
}

void ResourceTakerWithAction::OnUnitPaid() {
    if (!_canSpend) {
        return;
    }
    _currentResourcesSpentCount += 1;
    if (_currentResourcesSpentCount >= _initialPrice) {
        _actions.Invoke();
        // What is left in the backpack stays there.
        if (ResourcesController* backpack = Backpack()) {
            // With false as the first argument the other two are ignored. The payout's number
            // changes, so its routine ends after this unit.
            backpack->SpendResources(false, {}, Vec3(0.0f));
        }
        _canSpend = false;
    }
    UpdateView();
}

} // namespace holdout
