#pragma once

#include "engine/content/SceneEvent.h"
#include "engine/content/TypeBuilderFwd.h"
#include "game/economy/BuildPad.h"

namespace holdout {

// A one-shot build pad: paid in full, it runs the calls wired to it in the scene (opening an area,
// switching on a defence) once, and takes nothing more.
class ResourceTakerWithAction : public BuildPad {
    HOLDOUT_INJECTED(ResourceTakerWithAction, BuildPad)

public:
    static void Describe(TypeBuilder<ResourceTakerWithAction>& t);

    int SpentCount() const override { return _currentResourcesSpentCount; }
    int Price() const override { return _initialPrice; }
    // False once the pad has been paid and has run its calls.
    bool CanSpend() const { return _canSpend; }

    // Editor values, for a pad built in code; set before it wakes.
    void SetPrice(int price) { _initialPrice = price; }
    void SetActions(SceneEvent actions) { _actions = std::move(actions); }

protected:
    bool AcceptsHero(ResourcesController& backpack) override;
    void OnUnitPaid() override;

private:
    int _initialPrice = 10;
    int _currentResourcesSpentCount = 0;
    SceneEvent _actions;
    bool _canSpend = true;
};

} // namespace holdout
