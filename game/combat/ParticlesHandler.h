#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/TypeBuilderFwd.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"
#include "framework/di/InjectedMono.h"
#include "game/base/ParticleType.h"
#include "game/base/signals/OwnedSignals.h"

namespace holdout {

class ParticleEmitter;
class Transform;
struct BuffEffectSoldiers;
struct Pause;
struct ReviveShieldEffect;
struct TriggerParticles;

// The scene's particle service. One effect object serves every request of its type: it is moved to
// where the request asks and emits there, so requests of the same frame each leave their particles at
// their own position. It also plays the stage's one-off effects: a sparkle on every soldier when the
// soldiers are upgraded, the burning house when the stage is lost, and the shield around a revived hero,
// which stays up for its duration of unpaused play.
class ParticlesHandler : public InjectedMono {
    HOLDOUT_INJECTED(ParticlesHandler, InjectedMono)

public:
    // Rules the design fixes, not tuning.
    // Every request emits this many from the effect and from each effect below it, whatever it asked.
    static constexpr int ParticlesPerRequest = 5;
    // Each effect of the soldier buff emits this many at every soldier.
    static constexpr int SoldierBuffParticles = 1;
    // The shield's clock ticks in steps of this many seconds, and only while the game runs.
    static constexpr float ShieldTickSeconds = 0.2f;
    // Where the shield sits on its target, in the target's frame.
    static constexpr Vec3 ShieldOffset{0.0f, 1.0f, 0.0f};

    // The effect content names for one type.
    struct Particle {
        Ref<ParticleEmitter> particle{};
        ParticleType particleType{};

        static void Describe(TypeBuilder<Particle>& t);

    private:
        // What content wrote for the type, turned into particleType once the record is read.
        std::string _typeName{};
    };

    static void DescribeInjection(InjectionTable<ParticlesHandler>& t);
    static void Describe(TypeBuilder<ParticlesHandler>& t);

    // The type with that code name ("EnemyDeath"); none for anything else.
    static std::optional<ParticleType> TypeFromName(std::string_view name);
    static std::string_view NameOf(ParticleType type);

    // The effect of the first entry of that type, or null.
    ParticleEmitter* ReturnParticleByType(ParticleType type) const;

    // Moves the effect of the request's type to its position, turns it along its direction unless that
    // is zero, and emits ParticlesPerRequest from it and its child effects. Unknown types do nothing.
    void TriggerParticleAtPosition(const TriggerParticles& request);
    // The soldier-buff effect at every soldier of the scene.
    void BuffSoldiers();

    bool IsPaused() const { return _pause; }
    // Seconds of unpaused play the current shield has been up; 0 without one.
    float ShieldShownSeconds() const { return _shieldShown; }
    bool ShieldRunning() const;

    // Editor values, for a handler built in code; set before it wakes.
    void SetParticles(std::vector<Particle> particles) { _particles = std::move(particles); }
    void AddParticle(ParticleType type, Ref<ParticleEmitter> effect);
    void SetHouseBurning(Ref<ParticleEmitter> effect) { _houseBurning = effect; }
    void SetSoldierBuff(Ref<ParticleEmitter> effect) { _soldierBuff = effect; }
    void SetReviveShield(Ref<ParticleEmitter> effect) { _reviveShield = effect; }

private:
    void OnTriggerParticles(const TriggerParticles& signal);
    void OnBuffEffectSoldiers(const BuffEffectSoldiers& signal);
    void OnFinish(const records::FinishLevelHandler::FinishSignal& signal);
    void OnPause(const Pause& signal);
    void OnReviveShieldEffect(const ReviveShieldEffect& signal);
    Routine ShowShield(Ref<Transform> target, float duration);

    std::vector<Particle> _particles;
    Ref<ParticleEmitter> _houseBurning;
    Ref<ParticleEmitter> _soldierBuff;
    Ref<ParticleEmitter> _reviveShield;
    bool _pause = false;
    float _shieldShown = 0.0f;
    RoutineHandle _shieldRoutine;
};

} // namespace holdout
