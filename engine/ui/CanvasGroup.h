#pragma once

#include "engine/core/Component.h"

namespace holdout {

// Settings shared by a whole subtree of UI: its alpha multiplies down the tree, and a group that is not
// interactable (or does not block raycasts) makes every element below it so too. A group that ignores
// its parents starts the chain afresh.
class CanvasGroup final : public Component {
public:
    float Alpha() const { return _alpha; }
    void SetAlpha(float alpha);
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool interactable) { _interactable = interactable; }
    // False lets the pointer through this subtree to whatever is drawn below it.
    bool BlocksRaycasts() const { return _blocksRaycasts; }
    void SetBlocksRaycasts(bool blocks) { _blocksRaycasts = blocks; }
    bool IgnoreParentGroups() const { return _ignoreParentGroups; }
    void SetIgnoreParentGroups(bool ignore) { _ignoreParentGroups = ignore; }

    // The combined effect of every group on an object and above it.
    struct State {
        float alpha = 1.0f;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    // The state below this group, given the state above it.
    State Apply(const State& above) const;
    // Every group on `object` and its ancestors, applied root first.
    static State Effective(const GameObject& object);

private:
    float _alpha = 1.0f;
    bool _interactable = true;
    bool _blocksRaycasts = true;
    bool _ignoreParentGroups = false;
};

} // namespace holdout
