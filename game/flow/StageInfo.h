#pragma once

#include "engine/content/AssetRef.h"
#include "engine/content/SceneEvent.h"
#include "engine/content/TypeBuilderFwd.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "game/flow/QuestStageInfo.h"
#include "game/flow/Wave.h"

namespace holdout {

class SpawnersHandler;

// One entry of a stage scene's catalogue (a plain value record set on the game controller): the
// spawn points it uses, its script (a classic wave script or a quest phase), what runs when its quest
// phase ends, and the point enemies head for. A default record is the "no entry" answer.
struct StageInfo {
    // Qualified because the members take their types' own names.
    Ref<holdout::SpawnersHandler> SpawnersHandler{};
    bool WaveBasedLevel = false;
    AssetRef<holdout::Wave> Wave{};
    AssetRef<holdout::QuestStageInfo> QuestStageInfo{};
    SceneEvent ActionOnFinishState{};
    Ref<Transform> TargetPos{};

    static void Describe(TypeBuilder<StageInfo>& t);
};

} // namespace holdout
