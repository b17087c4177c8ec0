#pragma once

#include "engine/content/TypeBuilderFwd.h"
#include "engine/core/Object.h"
#include "engine/particles/ParticleEmitter.h"
#include "game/base/BuffTypes.h"

namespace holdout {

// The effect played on an enemy each time a debuff of `debuffType` hurts it: an emitter placed in the
// scene, moved onto the enemy for every tick (its child emitters belong to the same effect).
struct DebuffParticles {
    BuffTypes debuffType = BuffTypes::Fire;
    Ref<ParticleEmitter> particle;

    static void Describe(TypeBuilder<DebuffParticles>& t);
};

} // namespace holdout
