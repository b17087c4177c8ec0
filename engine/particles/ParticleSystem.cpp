/*
 * Holds the list of emitters that Step advances and Walk filters for drawing. Registration and
 * scene loading fill it, Step drops entries whose emitter is gone, and unloading empties it. The
 * id set mirrors the list, so both must change together.
 */
#include "engine/particles/ParticleSystem.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/particles/ParticleEmitter.h"

namespace holdout {

void ParticleSystem::Register(ParticleEmitter& emitter) {
    // The insert fails for an id already known, so an emitter signing up twice is still simulated
    // once per step.
    if (_known.insert(emitter.GetInstanceID()).second) {
        _emitters.emplace_back(&emitter);
    }
}

void ParticleSystem::Walk(const std::function<void(const ParticleEmitter&)>& visit) const {
    for (const Ref<ParticleEmitter>& ref : _emitters) {
        const ParticleEmitter* emitter = ref.Get();
        if (emitter != nullptr && emitter->IsActiveAndEnabled() && emitter->ParticleCount() > 0) {
            visit(*emitter);
        }
    }
}

int ParticleSystem::ParticleCount() const {
    int count = 0;
    for (const Ref<ParticleEmitter>& ref : _emitters) {
        // Disabled emitters count too, unlike in Walk.
        if (const ParticleEmitter* emitter = ref.Get()) {
            count += emitter->ParticleCount();
        }
    }
    return count;
}

void ParticleSystem::Step(FramePhase /*phase*/, float deltaTime) {
    bool forgotten = false;
    for (const Ref<ParticleEmitter>& ref : _emitters) {
        ParticleEmitter* emitter = ref.Get();
        if (emitter == nullptr) {
            forgotten = true;
            continue;
        }
        if (!emitter->IsActiveAndEnabled()) {
            continue;
        }
        try {
            // An exception from one emitter is logged and the rest still get their step.
            emitter->Simulate(deltaTime);
        } catch (...) {
            Log::Exception("particle emitter '" + emitter->Name() + "'", std::current_exception());
        }
    }
    if (forgotten) {
        // Erasing inside the loop above would invalidate its iterators. The ids are rebuilt from
        // the survivors because a dead reference can no longer give its own.
        std::erase_if(_emitters, [](const Ref<ParticleEmitter>& e) { return !e; });
        _known.clear();
        for (const Ref<ParticleEmitter>& e : _emitters) {
            _known.insert(e->GetInstanceID());
        }
    }
}

void ParticleSystem::OnSceneLoaded(Scene& scene) {
    for (ParticleEmitter* emitter : scene.FindObjectsOfType<ParticleEmitter>()) {
        if (emitter->IsActiveAndEnabled()) {
            Register(*emitter);
        }
    }
}

void ParticleSystem::OnSceneUnloading(Scene& /*scene*/) {
    _emitters.clear();
    _known.clear();
}

} // namespace holdout
