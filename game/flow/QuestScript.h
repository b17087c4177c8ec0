#pragma once

#include <vector>

#include "engine/content/AssetRef.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"

namespace holdout {

class Behaviour;
class GameController;
class SpawnersHandler;
struct ExtremeSpawnUnit;
struct QuestStageInfo;

// The quest script: one timed phase per catalogue entry, each spawning from its weighted table and
// raising the weights at every difficulty step, then running the entry's end-of-phase wiring. A
// phase's spawn loop outlives the phase and keeps spawning until the stage ends. Everything runs as
// routines of the owner, which stops them with the stage.
class QuestScript {
public:
    explicit QuestScript(Behaviour& owner);

    Routine Run(Ref<GameController> gameController, Ref<SpawnersHandler> spawnersHandler);

private:
    // Forever: every `delay` seconds one enemy drawn from `units` by weight.
    Routine InstantiateEnemiesFromList(std::vector<ExtremeSpawnUnit> units, float delay);

    Behaviour& _owner;
    Ref<SpawnersHandler> _spawnersHandler;
    // The phase being played.
    AssetRef<QuestStageInfo> _questStageInfo;
};

} // namespace holdout
