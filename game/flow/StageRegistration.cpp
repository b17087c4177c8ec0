/*
 * Makes the stage flow types known to the engine under fixed text names: scripts and configuration
 * as assets, behaviours as components.
 */
#include "game/flow/StageRegistration.h"

#include "engine/content/AssetRegistry.h"
#include "engine/content/ComponentRegistry.h"
#include "game/base/StageDataConfig.h"
#include "game/flow/EnemiesCounter.h"
#include "game/flow/EnemySpawner.h"
#include "game/flow/GameController.h"
#include "game/flow/QuestStageInfo.h"
#include "game/flow/SpawnersHandler.h"
#include "game/flow/VerticalSpawner.h"
#include "game/flow/Wave.h"
#include "game/flow/WavesHandler.h"

namespace holdout {

void RegisterStageTypes(ComponentRegistry& components, AssetRegistry& assets) {
    // The string is the key handed to the registry, apart from the C++ type name: renaming a class
    // leaves the key as it was, while editing the string changes it.
    assets.Register<Wave>("Wave");
    assets.Register<QuestStageInfo>("QuestStageInfo");
    assets.Register<StageDataConfig>("StageDataConfig");

    components.Register<GameController>("GameController");
    components.Register<SpawnersHandler>("SpawnersHandler");
    components.Register<EnemySpawner>("EnemySpawner");
    components.Register<VerticalSpawner>("VerticalSpawner");
    components.Register<EnemiesCounter>("EnemiesCounter");
    components.Register<WavesHandler>("WavesHandler");
}

} // namespace holdout
