/*
 * Fills the component and asset registries with the game's types, each paired here with a string
 * name. RegisterGameTypes is the single entry point: it runs the four local helpers and then the
 * registration functions that other game modules declare in their own headers. Both registries are
 * passed through by reference, and no state is kept here.
 */
#include "game/GameTypes.h"

#include "engine/content/AssetRegistry.h"
#include "engine/content/ComponentRegistry.h"
#include "game/allies/DefenceRegistration.h"
#include "game/allies/HelicopterRegistration.h"
#include "game/allies/MercenaryRegistration.h"
#include "game/combat/BuffsRegistration.h"
#include "game/combat/CombatRegistration.h"
#include "game/combat/FeedbackRegistration.h"
#include "game/economy/ChoiceRegistration.h"
#include "game/economy/EconomyRegistration.h"
#include "game/enemies/BossRegistration.h"
#include "game/enemies/EnemyRegistration.h"
#include "game/flow/FirstScene.h"
#include "game/flow/PauseHandler.h"
#include "game/flow/RestartSceneUtilSystem.h"
#include "game/flow/SceneProgression.h"
#include "game/flow/SettingsHandler.h"
#include "game/flow/StageRegistration.h"
#include "game/flow/StartMenu.h"
#include "game/flow/TimeScaler.h"
#include "game/meta/AllItems.h"
#include "game/meta/InventoryItem.h"
#include "game/meta/MoneySystem.h"
#include "game/meta/SaveSystem.h"
#include "game/meta/SkinData.h"
#include "game/meta/SkinItem.h"
#include "game/meta/SkinsConfig.h"
#include "game/meta/TimeManager.h"
#include "game/monetisation/MonetisationRegistration.h"
#include "game/ui/GDPRCanvas.h"
#include "game/ui/ScreenRegistration.h"

namespace holdout {
namespace {

// Takes only the component registry because none of the flow types listed here is an asset. The
// names are literals, so renaming a class does not change the name it is registered under; the two
// have to be edited separately.
void RegisterFlowTypes(ComponentRegistry& components) {
    components.Register<SceneProgression>("SceneProgression");
    components.Register<FirstScene>("FirstScene");
    components.Register<StartMenu>("StartMenu");
    components.Register<SettingsHandler>("SettingsHandler");
    components.Register<PauseHandler>("PauseHandler");
    components.Register<RestartSceneUtilSystem>("RestartSceneUtilSystem");
    components.Register<TimeScaler>("TimeScaler");
}

// The two meta components that stand apart from the inventory; SaveSystem is registered with the
// catalogue types instead.
void RegisterMetaTypes(ComponentRegistry& components) {
    components.Register<MoneySystem>("MoneySystem");
    components.Register<TimeManager>("TimeManager");
}

// The item and skin catalogue, and what the player owns of it.
void RegisterInventoryTypes(ComponentRegistry& components, AssetRegistry& assets) {
    assets.Register<InventoryItem>("InventoryItem");
    assets.Register<AllItems>("AllItems");
    assets.Register<SkinData>("SkinData");
    assets.Register<SkinsConfig>("SkinsConfig");
    // These two go to the component registry while the four above go to the asset registry, which
    // is why this helper needs both.
    components.Register<SaveSystem>("SaveSystem");
    components.Register<SkinItem>("SkinItem");
}

// Covers just this one type; the other screens' registration is reached through
// RegisterScreenTypes.
void RegisterUiTypes(ComponentRegistry& components) {
    components.Register<GDPRCanvas>("GDPRCanvas");
}

} // namespace

// Registration happens by explicit call, not through static initialisers, so a new type needs a
// line in one of the helpers above or in its module's function, and a new module needs a call
// here.
void RegisterGameTypes(ComponentRegistry& components, AssetRegistry& assets) {
    RegisterFlowTypes(components);
    RegisterMetaTypes(components);
    RegisterUiTypes(components);
    RegisterInventoryTypes(components, assets);
    // From here on each call leads to a module's own function, which receives both registries, so
    // that module's list can change without touching this one.
    RegisterMonetisationTypes(components, assets);
    RegisterStageTypes(components, assets);
    RegisterEnemyTypes(components, assets);
    RegisterDefenceTypes(components, assets);
    RegisterEconomyTypes(components, assets);
    RegisterCombatTypes(components, assets);
    RegisterBossTypes(components, assets);
    RegisterMercenaryTypes(components, assets);
    RegisterHelicopterTypes(components, assets);
    RegisterBuffsTypes(components, assets);
    RegisterFeedbackTypes(components, assets);
    RegisterChoiceTypes(components, assets);
    RegisterScreenTypes(components, assets);
}

} // namespace holdout
