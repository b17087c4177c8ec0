/*
 * Answers effect signals by moving shared emitters to where they are needed and emitting there.
 * Content supplies pairs of type and effect, whose type names are converted as the records load,
 * and requests search that list by type. The revive shield works differently: a routine attaches
 * it to its target and counts unpaused ticks until the duration is reached. The pause flag affects
 * only that count, so other requests still emit during a pause.
 */
#include "game/combat/ParticlesHandler.h"

#include <array>

#include "engine/content/BuildContext.h"
#include "engine/content/TypeBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/particles/ParticleEmitter.h"
#include "engine/routine/Wait.h"
#include "game/base/IDamagebleByZombies.h"
#include "game/base/signals/CombatSignals.h"
#include "game/base/signals/FlowSignals.h"

namespace holdout {
namespace {

// In value order, as the code spells the types.
constexpr std::array<std::string_view, 12> TypeNames{
    "Shoot",      "EnemyDeath", "PlayerDeath",     "RocketLaunch",    "RocketExplosion", "PlayerBuff",
    "PlayerHeal", "Thunder",    "HeliGunParticle", "ArbaletParticle", "NukeExplosion",   "ClimbZombie"};

// The shield's clock counts whole ticks; a duration the ticks meet only up to rounding still ends on
// that tick rather than one later.
constexpr float ShieldClockSlack = 1e-4f;

} // namespace

// The index in the table is the enum value, so "Shoot" at index 0 becomes value 0. Table and enum
// must therefore change together, or names would select the wrong effects. The match is exact,
// including case.
std::optional<ParticleType> ParticlesHandler::TypeFromName(std::string_view name) {
    for (std::size_t i = 0; i < TypeNames.size(); ++i) {
        if (TypeNames[i] == name) {
            return static_cast<ParticleType>(i);
        }
    }
    return std::nullopt;
}

std::string_view ParticlesHandler::NameOf(ParticleType type) {
    const auto index = static_cast<std::size_t>(type);
    // A value beyond the table gives an empty view instead of reading past the array.
    return index < TypeNames.size() ? TypeNames[index] : std::string_view();
}

void ParticlesHandler::Particle::Describe(TypeBuilder<Particle>& t) {
    t.Field("particle", &Particle::particle).Required();
    t.Field("particleType", &Particle::_typeName).Required();
    // An unknown name fails the check, and the error lists every valid name so that the content
    // can be corrected from the message alone.
    t.Check([](Particle& entry, BuildContext& context) {
        if (const std::optional<ParticleType> type = TypeFromName(entry._typeName)) {
            entry.particleType = *type;
            return true;
        }
        std::string names;
        for (const std::string_view name : TypeNames) {
            names += (names.empty() ? "" : ", ") + std::string(name);
        }
        context.Error("particleType", "'" + entry._typeName + "' is not a particle type (" + names + ")");
        return false;
    });
}

void ParticlesHandler::DescribeInjection(InjectionTable<ParticlesHandler>& t) {
    t.Sub(&ParticlesHandler::OnTriggerParticles)
        .Sub(&ParticlesHandler::OnBuffEffectSoldiers)
        .Sub(&ParticlesHandler::OnFinish)
        .Sub(&ParticlesHandler::OnPause)
        .Sub(&ParticlesHandler::OnReviveShieldEffect);
}

void ParticlesHandler::Describe(TypeBuilder<ParticlesHandler>& t) {
    t.Field("_particles", &ParticlesHandler::_particles);
    t.Field("_houseBurning", &ParticlesHandler::_houseBurning);
    t.Field("_soldierBuff", &ParticlesHandler::_soldierBuff);
    t.Field("_reviveShield", &ParticlesHandler::_reviveShield);
}

void ParticlesHandler::AddParticle(ParticleType type, Ref<ParticleEmitter> effect) {
    // The enum is set directly and the text form stays empty, since only the content check reads
    // it.
    Particle entry;
    entry.particle = effect;
    entry.particleType = type;
    _particles.push_back(std::move(entry));
}

ParticleEmitter* ParticlesHandler::ReturnParticleByType(ParticleType type) const {
    for (const Particle& entry : _particles) {
        // The first match decides even if its reference yields null; later entries of the same
        // type are not tried.
        if (entry.particleType == type) {
            return entry.particle.Get();
        }
    }
    return nullptr;
}

bool ParticlesHandler::ShieldRunning() const {
    return IsRoutineRunning(_shieldRoutine);
}

void ParticlesHandler::TriggerParticleAtPosition(const TriggerParticles& request) {
    ParticleEmitter* effect = ReturnParticleByType(request.particleType);
    if (effect == nullptr) {
        return;
    }
    Transform& transform = effect->GetTransform();
    transform.SetPosition(request.emitPosition);
    // A zero direction cannot be normalised, so the effect keeps its present rotation, which may
    // come from an earlier request.
    if (glm::dot(request.direction, request.direction) > 0.0f) {
        transform.SetRotation(math::LookRotation(glm::normalize(request.direction)));
    }
    // Emitting at once, rather than playing, is what lets one effect serve many places in a frame.
    effect->Emit(ParticlesPerRequest, true);
}

void ParticlesHandler::BuffSoldiers() {
    ParticleEmitter* effect = _soldierBuff.Get();
    if (effect == nullptr) {
        return;
    }
    // The allied units are the targets that report a unit kind.
    for (const IDamagebleByZombies* unit : GetScene().FindObjectsOfType<IDamagebleByZombies>()) {
        if (unit->GetAIType() == AIType::Null) {
            continue;
        }
        effect->GetTransform().SetPosition(unit->Position());
        effect->Emit(SoldierBuffParticles, true);
    }
}

void ParticlesHandler::OnTriggerParticles(const TriggerParticles& signal) {
    TriggerParticleAtPosition(signal);
}

void ParticlesHandler::OnBuffEffectSoldiers(const BuffEffectSoldiers& /*signal*/) {
    BuffSoldiers();
}

void ParticlesHandler::OnFinish(const records::FinishLevelHandler::FinishSignal& signal) {
    if (signal.IsWin) {
        return;
    }
    if (ParticleEmitter* burning = _houseBurning.Get()) {
        burning->Play();
    }
}

void ParticlesHandler::OnPause(const Pause& signal) {
    _pause = signal.value;
}

void ParticlesHandler::OnReviveShieldEffect(const ReviveShieldEffect& signal) {
    // This test comes before the stop below, so a signal without a target leaves a running shield
    // alone.
    if (!signal.target || !_reviveShield) {
        return;
    }
    // A second revive starts the clock again rather than running two clocks on one effect.
    StopRoutine(_shieldRoutine);
    _shieldRoutine = StartRoutine(ShowShield(signal.target, signal.duration));
}

// Takes its arguments by value because the routine lives on across its waits, after the signal
// that started it may be gone.
Routine ParticlesHandler::ShowShield(Ref<Transform> target, float duration) {
    if (ParticleEmitter* shield = _reviveShield.Get(); shield != nullptr && target) {
        // As a child of the target the shield follows it, so the offset is set only once.
        shield->GetTransform().SetParent(target.Get(), false);
        shield->GetTransform().SetLocalPosition(ShieldOffset);
        shield->Play();
    }
    int ticks = 0;
    _shieldShown = 0.0f;
    // A duration of 0.5 seconds ends on the third tick, at 0.6. A duration of zero or less skips
    // the loop and stops the shield at once.
    while (_shieldShown + ShieldClockSlack < duration) {
        co_await Wait::Seconds(ShieldTickSeconds);
        // The flag is read only when a tick ends: a tick ending in a pause does not count, and a
        // pause that begins and ends within one tick goes unnoticed.
        if (!_pause) {
            ++ticks;
            // Multiplying the whole count avoids the rounding error that repeated additions of 0.2
            // would build up.
            _shieldShown = static_cast<float>(ticks) * ShieldTickSeconds;
        }
    }
    // It stays on the hero, stopped, ready for the next revive.
    if (ParticleEmitter* shield = _reviveShield.Get()) {
        // The reference is read afresh for this, as the effect may have been destroyed during the
        // waits.
        shield->Stop();
    }
}

} // namespace holdout
