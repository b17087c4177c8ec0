/*
 * Ties the defence behaviours to the names by which content asks for them; the asset registry goes
 * unused because no assets are added here.
 */
#include "game/allies/DefenceRegistration.h"

#include "engine/content/AssetRegistry.h"
#include "engine/content/ComponentRegistry.h"
#include "game/allies/ConstructableObject.h"
#include "game/allies/ConstructableObjectsHandler.h"
#include "game/allies/Door.h"
#include "game/allies/House.h"
#include "game/allies/IsVisible.h"

namespace holdout {

void RegisterDefenceTypes(ComponentRegistry& components, AssetRegistry& /*assets*/) {
    // These strings have to match the names in content, so changing one means changing that
    // content too.
    components.Register<House>("House");
    components.Register<IsVisible>("IsVisible");
    components.Register<ConstructableObject>("ConstructableObject");
    components.Register<Door>("Door");
    components.Register<ConstructableObjectsHandler>("ConstructableObjectsHandler");
}

} // namespace holdout
