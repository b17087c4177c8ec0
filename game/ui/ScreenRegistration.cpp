/*
 * Binds the class of each end-screen component to the text name that content uses for it, all in
 * one call on the component registry.
 */
#include "game/ui/ScreenRegistration.h"

#include "engine/content/AssetRegistry.h"
#include "engine/content/ComponentRegistry.h"
#include "game/ui/FinishLevelHandler.h"
#include "game/ui/FinishView.h"
#include "game/ui/RateUsView.h"
#include "game/ui/ReviveView.h"
#include "game/ui/RewardAfterInterView.h"
#include "game/ui/Star.h"
#include "game/ui/WavesView.h"

namespace holdout {

// The asset registry stays unnamed because nothing is registered with it here.
void RegisterScreenTypes(ComponentRegistry& components, AssetRegistry& /*assets*/) {
    components.Register<FinishLevelHandler>("FinishLevelHandler");
    components.Register<FinishView>("FinishView");
    components.Register<ReviveView>("ReviveView");
    components.Register<RateUsView>("RateUsView");
    components.Register<Star>("Star");
    components.Register<RewardAfterInterView>("RewardAfterInterView");
    components.Register<WavesView>("WavesView");
}

} // namespace holdout
