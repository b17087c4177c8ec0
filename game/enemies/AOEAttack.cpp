/*
 * Answers a slam signal by gathering the damageable targets in a vertical cylinder round this
 * object, then damaging them, then playing the effect at the centre. Gathering and damaging are
 * separate passes because damage can remove other targets.
 */
#include "game/enemies/AOEAttack.h"

#include "engine/content/TypeBuilder.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/particles/ParticleEmitter.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/base/IDamagebleByZombies.h"

namespace holdout {

void AOEAttack::DescribeInjection(InjectionTable<AOEAttack>& t) {
    t.Sub(&AOEAttack::OnTriggerAOEAttack);
}

void AOEAttack::Describe(TypeBuilder<AOEAttack>& /*t*/) {}

void AOEAttack::OnTriggerAOEAttack(TriggerAOEAttack signal) {
    const Vec3 centre = GetTransform().Position();
    std::vector<Ref<IDamagebleByZombies>> struck;
    if (auto* world = GetEngine().GetSystem<PhysicsWorld>()) {
        // Slams hurt defenders only, so neither the boss nor its zombies need be looked at.
        int layers = AllLayers;
        for (const char* name : {"IgnoreRaycast", "Enemy"}) {
            // A negative result means the settings have no layer of that name; it must not be
            // turned into a bit, and the mask stays as it was.
            if (const int layer = world->Settings().LayerNamed(name); layer >= 0) {
                layers &= ~LayerBit(layer);
            }
        }
        world->OverlapVerticalCylinder(centre, signal.Range, _hits, -1, layers);
        for (Collider* collider : _hits) {
            if (collider->IsTrigger()) {
                continue;
            }
            if (auto* target = collider->GetGameObject().GetComponent<IDamagebleByZombies>()) {
                struck.emplace_back(target);
            }
        }
        // These are raw pointers, so they are dropped before the damage below can destroy any
        // collider. The struck list uses references that can be tested.
        _hits.clear();
    }
    // Collected first: a target that falls may take others with it.
    for (const Ref<IDamagebleByZombies>& target : struck) {
        if (target) {
            target->TakeDamage(signal.Damage);
        }
    }
    if (signal.Particle) {
        signal.Particle->GetTransform().SetPosition(centre);
        signal.Particle->Emit(signal.ParticleCount == 0 ? DefaultParticles : signal.ParticleCount);
    }
}

} // namespace holdout
