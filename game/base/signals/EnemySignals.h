#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "framework/signals/ISignal.h"
#include "game/base/EnemyType.h"

namespace holdout {

class ParticleEmitter;

// Enemies created on request and the bosses' special attacks.

struct InstantiateEnemy {
    using Signal = ISignal;
    EnemyType Type{};
    Vec3 Pos{};
};

struct TriggerAOEAttack {
    using Signal = ISignal;
    float Damage = 0.0f;
    float Range = 0.0f;
    Ref<ParticleEmitter> Particle{};
    int ParticleCount = 0;
};

struct CastEnemiesAround {
    using Signal = ISignal;
    Vec3 InstantiateCenter{};
    Ref<ParticleEmitter> ParticleOnInstantiate{};
};

struct ThrowObject {
    using Signal = ISignal;
    int Count = 0;
    Vec3 InstantiatePosition{};
    std::vector<Vec3> TargetPositions{};
    Ref<ParticleEmitter> Particle{};
};

struct TriggerEarthquake {
    using Signal = ISignal;
    Vec3 Direction{};
};

struct AreaEarthQuake {
    using Signal = ISignal;
    // Only the first Count of the target positions are used.
    int Count = 0;
    Vec3 TargetPos{};
    std::vector<Vec3> TargetPositions{};
    Ref<ParticleEmitter> Particle{};
};

// A hit enemy asks for a bonus drop; the offer view decides, with its cooldown.
struct TriggerInGameBonuses {
    using Signal = ISignal;
    Vec3 initPosition{};
    Vec3 crateAppearPosition{};
};

} // namespace holdout
