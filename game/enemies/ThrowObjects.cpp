/*
 * Answers a throw signal by creating a stone per target and moving it there, with the flight time
 * taken from the distance. Landing is one shared step, reached from the end of the tween or
 * directly when there is no tween system. It deals the damage, plays the effect and destroys the
 * stone, in that order.
 */
#include "game/enemies/ThrowObjects.h"

#include <cstddef>

#include "engine/content/TypeBuilder.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/particles/ParticleEmitter.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "game/enemies/Stone.h"

namespace holdout {

void ThrowObjects::DescribeInjection(InjectionTable<ThrowObjects>& t) {
    t.Sub(&ThrowObjects::OnThrowObject);
}

void ThrowObjects::Describe(TypeBuilder<ThrowObjects>& t) {
    t.Field("_stonePrefab", &ThrowObjects::_stonePrefab).Required();
}

void ThrowObjects::OnThrowObject(ThrowObject signal) {
    if (!_stonePrefab) {
        return;
    }
    const bool tweens = GetEngine().GetSystem<TweenManager>() != nullptr;
    // Stones go only to the circles that were shown.
    const std::size_t count =
        std::min(static_cast<std::size_t>(std::max(signal.Count, 0)), signal.TargetPositions.size());
    for (std::size_t i = 0; i < count; ++i) {
        const Vec3 target = signal.TargetPositions[i];
        GameObject& thrown = _stonePrefab.Instantiate(GetScene(), signal.InstantiatePosition, Quat(1, 0, 0, 0));
        auto* stone = thrown.GetComponent<Stone>();
        if (stone == nullptr) {
            Log::Error("ThrowObjects {}: the stone template '{}' has no Stone", GetGameObject().Name(),
                       _stonePrefab.Name());
            GetScene().Destroy(thrown);
            continue;
        }
        // Equal speed means unequal times: 30 units take 1.5 s and 10 units take 0.5 s, so near
        // stones land first.
        const float seconds = glm::distance(signal.InstantiatePosition, target) / StoneSpeed;
        // The callback runs at the end of the flight, when stone or emitter may be gone, so it
        // holds references it can test instead of raw pointers.
        Ref<Stone> landing(stone);
        Ref<ParticleEmitter> particle = signal.Particle;
        if (!tweens) {
            thrown.GetTransform().SetPosition(target);
            Land(*stone, particle);
            continue;
        }
        Tweens::Move(GetEngine(), thrown.GetTransform(), target, seconds)
            .SetEase(Ease::Linear)
            .OnComplete([landing, particle] {
                if (landing) {
                    Land(*landing, particle);
                }
            });
    }
}

// The stone must be destroyed last, since both the damage and the effect read its position. The
// volley's stones share one emitter, which is moved to each landing just before it emits.
void ThrowObjects::Land(Stone& stone, const Ref<ParticleEmitter>& particle) {
    stone.Damage();
    if (particle) {
        particle->GetTransform().SetPosition(stone.GetTransform().Position());
        particle->Emit(ImpactParticles);
    }
    stone.GetScene().Destroy(stone.GetGameObject());
}

} // namespace holdout
