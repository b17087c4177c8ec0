/*
 * Binds the names used in stage content to the members of a catalogue entry; none is marked
 * required here, and no check compares one with another.
 */
#include "game/flow/StageInfo.h"

#include "engine/content/TypeBuilder.h"
#include "game/flow/SpawnersHandler.h"

namespace holdout {

void StageInfo::Describe(TypeBuilder<StageInfo>& t) {
    t.Field("SpawnersHandler", &StageInfo::SpawnersHandler);
    t.Field("WaveBasedLevel", &StageInfo::WaveBasedLevel);
    t.Field("Wave", &StageInfo::Wave);
    t.Field("QuestStageInfo", &StageInfo::QuestStageInfo);
    t.Field("ActionOnFinishState", &StageInfo::ActionOnFinishState);
    t.Field("TargetPos", &StageInfo::TargetPos);
}

} // namespace holdout
