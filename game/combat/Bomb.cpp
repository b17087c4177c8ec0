/*
 * Waits for an enemy's solid body, then deals area damage and retires the bomb. OnTriggerEnter
 * filters contacts and calls DamageOnRange, which finds the colliders in range, fires the effect
 * and hurts the enemies, then hands the bomb to its launcher. SetupWeapon must run for every
 * throw, because it names that launcher and rearms the bomb.
 */
#include "game/combat/Bomb.h"

#include <algorithm>
#include <cmath>

#include "engine/content/TypeBuilder.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/base/IEnemy.h"
#include "game/base/signals/CombatSignals.h"
#include "game/combat/BomberWeapon.h"

namespace holdout {
namespace {

// Every layer except the ignored one; a negative index means the project has no such layer, so
// nothing is masked out.
int BlastLayers(const PhysicsWorld& world) {
    const int ignored = world.Settings().LayerNamed("IgnoreRaycast");
    return ignored >= 0 ? (AllLayers & ~LayerBit(ignored)) : AllLayers;
}

} // namespace

void Bomb::DescribeInjection(InjectionTable<Bomb>& /*t*/) {}

void Bomb::Describe(TypeBuilder<Bomb>& t) {
    // The lower bound keeps the division by _range in DamageOnRange away from zero.
    t.Field("_range", &Bomb::_range).Required().Range(0.01, 100.0);
    t.Field("_centerDamage", &Bomb::_centerDamage).Required().Range(0.0, 1000000.0);
}

BomberWeapon* Bomb::GetWeapon() const {
    return _bomberWeapon.Get();
}

void Bomb::SetupWeapon(BomberWeapon* weapon) {
    _bomberWeapon = weapon;
    // A bomb from the pool still carries the flag of its last burst and would ignore contacts
    // without this.
    _exploded = false;
}

void Bomb::OnTriggerEnter(Collider& other) {
    if (_exploded || other.IsTrigger() || other.GetGameObject().GetComponent<IEnemy>() == nullptr) {
        return;
    }
    DamageOnRange();
}

void Bomb::DamageOnRange() {
    _exploded = true;
    const Vec3 position = GetTransform().Position();
    std::vector<Ref<Collider>> hits;
    if (auto* world = GetEngine().GetSystem<PhysicsWorld>()) {
        world->OverlapVerticalCylinder(position, _range, _hits, -1, BlastLayers(*world));
        // Damage may destroy objects while the loop below runs. The copy holds Refs, so a collider
        // that has gone reads as null instead of dangling.
        hits.assign(_hits.begin(), _hits.end());
    }
    if (SignalBus* bus = _signalBus.Get()) {
        bus->Fire(TriggerParticles{.emitPosition = position,
                                   .direction = math::Up,
                                   .particleType = ParticleType::RocketExplosion,
                                   .emitCount = ExplosionParticles});
    }
    for (const Ref<Collider>& hit : hits) {
        Collider* collider = hit.Get();
        if (collider == nullptr) {
            continue;
        }
        auto* enemy = collider->GetGameObject().GetComponent<IEnemy>();
        if (enemy == nullptr) {
            continue;
        }
        // The farther from the bomb, the harder the blow. The query reaches up without limit, so an enemy
        // far above is farther than the range: it takes the full damage, never more.
        const float fraction = std::min(glm::distance(position, enemy->EnemyTransform().Position()) / _range, 1.0f);
        // With range 4 and centre damage 100, an enemy 1.5 away gets 0.375 of it: 37.5, cut to 37.
        enemy->TakeDamage(static_cast<int>(fraction * _centerDamage));
    }
    GameObject& self = GetGameObject();
    if (BomberWeapon* weapon = _bomberWeapon.Get()) {
        weapon->AddInPool(*this);
        self.SetActive(false);
    } else {
        // Its launcher is gone, and with it the pool to go back to.
        self.SetActive(false);
        GetScene().Destroy(self);
    }
}

} // namespace holdout
