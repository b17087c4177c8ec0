/*
 * Binds a stage's object and its health fraction, limited to 0 through 1, for content.
 */
#include "game/allies/StagePart.h"

#include "engine/content/TypeBuilder.h"

namespace holdout {

void StagePart::Describe(TypeBuilder<StagePart>& t) {
    t.Field("_stageObject", &StagePart::_stageObject);
    t.Field("_healthProcent", &StagePart::_healthProcent).Range(0.0, 1.0);
}

} // namespace holdout
