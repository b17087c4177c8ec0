#include "game/economy/ChoiceRegistration.h"

#include "engine/content/AssetRegistry.h"
#include "engine/content/ComponentRegistry.h"
#include "game/economy/Choice.h"
#include "game/economy/ChoiceController.h"
#include "game/economy/UpgradesHandler.h"

namespace holdout {

void RegisterChoiceTypes(ComponentRegistry& components, AssetRegistry& /*assets*/) {
    // The offers themselves (ChoiceConfig, UpgradeConfig) are registered with the rest of the economy.
    components.Register<ChoiceController>("ChoiceController");
    components.Register<Choice>("Choice");
    components.Register<UpgradesHandler>("UpgradesHandler");
}

} // namespace holdout
