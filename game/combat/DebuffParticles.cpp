/*
 * Ties a debuff kind to its scene emitter in content; an entry must name both.
 */
#include "game/combat/DebuffParticles.h"

#include "engine/content/TypeBuilder.h"

namespace holdout {

void DebuffParticles::Describe(TypeBuilder<DebuffParticles>& t) {
    t.Field("debuffType", &DebuffParticles::debuffType).Required();
    t.Field("particle", &DebuffParticles::particle).Required();
}

} // namespace holdout
