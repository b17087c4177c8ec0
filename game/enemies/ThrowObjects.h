#pragma once

#include "engine/content/TemplateRef.h"
#include "engine/content/TypeBuilderFwd.h"
#include "framework/di/InjectedMono.h"
#include "game/base/signals/EnemySignals.h"

namespace holdout {

class ParticleEmitter;
class Stone;

// Throws a boss's stones: one from the throw point to each target position asked for, in a straight
// line at a fixed speed; each hurts what is near where it lands, plays the volley's effect there and
// is gone.
class ThrowObjects : public InjectedMono {
    HOLDOUT_INJECTED(ThrowObjects, InjectedMono)

public:
    // The design throws stones at 20 units per second and plays 50 particles where each lands.
    static constexpr float StoneSpeed = 20.0f;
    static constexpr int ImpactParticles = 50;

    static void DescribeInjection(InjectionTable<ThrowObjects>& t);
    static void Describe(TypeBuilder<ThrowObjects>& t);

    void OnThrowObject(ThrowObject signal);

private:
    // Static: a stone in flight lands even if the thrower is gone meanwhile.
    static void Land(Stone& stone, const Ref<ParticleEmitter>& particle);

    TemplateRef _stonePrefab;
};

} // namespace holdout
