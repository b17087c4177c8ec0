/*
 * Credits each catch of this pickup to the backpack as a resource through AddResource.
 */
#include "game/economy/Resource.h"

#include "engine/content/TypeBuilder.h"
#include "game/economy/ResourcesController.h"

namespace holdout {

void Resource::Describe(TypeBuilder<Resource>& /*t*/) {}

void Resource::Credit(ResourcesController& backpack) {
    backpack.AddResource();
}

} // namespace holdout
