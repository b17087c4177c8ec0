#include "game/combat/Granade.h"

#include <algorithm>

#include "engine/content/TypeBuilder.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/routine/Wait.h"
#include "engine/tween/Tweens.h"
#include "engine/visual/TrailRenderer.h"
#include "game/base/ZombieOn.h"
#include "game/base/signals/CombatSignals.h"
#include "game/combat/Missile.h"
#include "game/combat/Weapon.h"

namespace holdout {
namespace {

// Every layer but the one that opts out of queries, as the zombies' own searches use.
int BlastLayers(const PhysicsWorld& world) {
    const int ignored = world.Settings().LayerNamed("IgnoreRaycast");
    return ignored >= 0 ? (AllLayers & ~LayerBit(ignored)) : AllLayers;
}

} // namespace

void Granade::DescribeInjection(InjectionTable<Granade>& t) {
    t.Get(&Granade::_trailRenderer);
}

void Granade::Describe(TypeBuilder<Granade>& t) {
    t.Field("_range", &Granade::_range).Required().Range(0.0, 100.0);
    t.Field("_flySpeed", &Granade::_flySpeed).Required().Range(0.1, 1000.0);
    t.Field("_impulseForce", &Granade::_impulseForce).Range(0.0, 1000.0);
}

Weapon* Granade::GetWeapon() const {
    return _weapon.Get();
}

void Granade::Fly(Vec3 pos, Weapon* weapon, const std::vector<BuffTypes>* buffs, int damage, std::vector<Vec3> path) {
    if (buffs != nullptr && std::find(buffs->begin(), buffs->end(), BuffTypes::Impulse) != buffs->end()) {
        _impulse = true;
    }
    _weapon = weapon;
    _currentDamage = damage;
    _flightSeconds = std::max(glm::distance(GetTransform().Position(), pos) / _flySpeed, MinFlightSeconds);
    if (path.empty()) {
        // A launcher that gave no curve still lands the grenade where it aimed.
        path.push_back(pos);
    }
    if (_flyRoutine) {
        StopRoutine(_flyRoutine);
    }
    _path.Kill();
    _flying = true;
    _flyRoutine = StartRoutine(FlyForward(_flightSeconds, std::move(path)));
}

Routine Granade::FlyForward(float time, std::vector<Vec3> path) {
    _path = Tweens::Path(GetEngine(), GetTransform(), std::move(path), time).OnComplete([this] { Explode(); });
    co_await Wait::Seconds(time);
    // Tweens step after routines in a frame, so the burst may still be due this frame: the grenade goes
    // back to its pool only once it has burst.
    if (_path.IsActive()) {
        co_await Wait::Until([this] { return !_path.IsActive(); });
    }
    _flyRoutine = {};
    StopFlyRoutine();
}

void Granade::Explode() {
    DamageEnemiesInRange(_range);
    if (SignalBus* bus = _signalBus.Get()) {
        bus->Fire(TriggerParticles{.emitPosition = GetTransform().Position(),
                                   .direction = Vec3(0.0f),
                                   .particleType = ParticleType::RocketExplosion,
                                   .emitCount = 0});
    }
}

void Granade::DamageEnemiesInRange(float range) {
    auto* world = GetEngine().GetSystem<PhysicsWorld>();
    if (world == nullptr) {
        return;
    }
    world->OverlapVerticalCylinder(GetTransform().Position(), range, _hits, -1, BlastLayers(*world));
    // Held as handles: a zombie that dies here may take its colliders out of the world.
    const std::vector<Ref<Collider>> alive(_hits.begin(), _hits.end());
    for (const Ref<Collider>& hit : alive) {
        Collider* collider = hit.Get();
        if (collider == nullptr) {
            continue;
        }
        // Zombies only: a boss shrugs off grenades.
        IEnemy* enemy = ZombieOn(collider->GetGameObject());
        if (enemy == nullptr) {
            continue;
        }
        enemy->TakeDamage(_currentDamage);
        if (_impulse) {
            if (auto* body = collider->GetGameObject().GetComponent<RigidBody>()) {
                body->SetVelocity(-enemy->EnemyTransform().Forward() * _impulseForce);
            }
        }
    }
}

void Granade::StopFlyRoutine() {
    _flying = false;
    if (_flyRoutine) {
        StopRoutine(_flyRoutine);
        _flyRoutine = {};
    }
    _path.Kill();
    GameObject& self = GetGameObject();
    Weapon* weapon = _weapon.Get();
    if (weapon == nullptr) {
        self.SetActive(false);
        GetScene().Destroy(self);
        return;
    }
    if (auto* missile = self.GetComponent<Missile>()) {
        weapon->AddInPool(*missile);
    }
    if (TrailRenderer* trail = _trailRenderer.Get()) {
        trail->Clear();
    }
    self.SetActive(false);
}

} // namespace holdout
