#pragma once

#include "engine/content/TypeBuilderFwd.h"
#include "engine/core/Math.h"
#include "game/economy/FlyingPickup.h"

namespace holdout {

// The premium currency: counted for the stage's earnings, thrown up when it drops.
class Jeton : public FlyingPickup {
public:
    static void Describe(TypeBuilder<Jeton>& t);

    // Pushes the pickup's body (a drop flies up out of the enemy); nothing without a body.
    void Force(Vec3 force);

protected:
    void Credit(ResourcesController& backpack) override;
};

} // namespace holdout
