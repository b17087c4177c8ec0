#include "game/combat/FeedbackRegistration.h"

#include "engine/content/AssetRegistry.h"
#include "engine/content/ComponentRegistry.h"
#include "game/combat/AdditionalHealth.h"
#include "game/combat/ParticlesHandler.h"

namespace holdout {

// The health bar and the kill-volume marker stay with the zombie types, where content first named them.
void RegisterFeedbackTypes(ComponentRegistry& components, AssetRegistry& /*assets*/) {
    components.Register<ParticlesHandler>("ParticlesHandler");
    components.Register<AdditionalHealth>("AdditionalHealth");
}

} // namespace holdout
