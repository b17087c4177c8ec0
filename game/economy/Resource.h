#pragma once

#include "engine/content/TypeBuilderFwd.h"
#include "game/economy/FlyingPickup.h"

namespace holdout {

// The soft resource: a pickup worth one unit in the backpack, spent on build pads.
class Resource : public FlyingPickup {
public:
    static void Describe(TypeBuilder<Resource>& t);

protected:
    void Credit(ResourcesController& backpack) override;
};

} // namespace holdout
