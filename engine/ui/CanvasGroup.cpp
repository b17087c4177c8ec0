/*
 * Folds the group settings on an object and its ancestors into one state: Effective climbs to
 * collect the objects, then walks back down, feeding each result into the next through Apply.
 */
#include "engine/ui/CanvasGroup.h"

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace holdout {

void CanvasGroup::SetAlpha(float alpha) {
    _alpha = math::Clamp01(alpha);
}

CanvasGroup::State CanvasGroup::Apply(const State& above) const {
    // Ignoring the parents means starting from the defaults, so 0.5 under a parent's 0.5 stays 0.5
    // instead of becoming 0.25.
    const State start = _ignoreParentGroups ? State{} : above;
    return {start.alpha * _alpha, start.interactable && _interactable, start.blocksRaycasts && _blocksRaycasts};
}

CanvasGroup::State CanvasGroup::Effective(const GameObject& object) {
    // Objects from this one up to the nearest group that ignores its parents: nothing above it matters.
    std::vector<const GameObject*> chain;
    for (const Transform* t = &object.GetTransform(); t != nullptr; t = t->Parent()) {
        const GameObject& go = t->GetGameObject();
        chain.push_back(&go);
        const auto groups = go.GetComponents<CanvasGroup>();
        if (std::any_of(groups.begin(), groups.end(), [](const CanvasGroup* g) { return g->IgnoreParentGroups(); })) {
            break;
        }
    }
    State state;
    // The chain was collected leaf first; reading it backwards lets an ignoring group discard only
    // what lies above it.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        for (const CanvasGroup* group : (*it)->GetComponents<CanvasGroup>()) {
            state = group->Apply(state);
        }
    }
    return state;
}

} // namespace holdout
