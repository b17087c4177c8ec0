/*
 * Turns a catch made by FlyingPickup into one AddResource call on the backpack.
 */
#include "game/economy/Resource.h"

#include "game/economy/ResourcesController.h"

namespace holdout {

void Resource::Describe(TypeBuilder<Resource>& /*t*/) {}

void Resource::Credit(ResourcesController& backpack) {
    backpack.AddResource();
}

} // namespace holdout
