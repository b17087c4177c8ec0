/*
 * Throws bombs and reuses them. ShootGrenade takes one from ReturnBullet, places and activates it,
 * pushes it and makes itself its launcher; after the burst the bomb comes back through AddInPool.
 * The pool holds Refs, so a bomb destroyed while waiting is simply skipped.
 */
#include "game/combat/BomberWeapon.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/content/TypeBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/RigidBody.h"
#include "game/base/signals/CombatSignals.h"
#include "game/combat/Bomb.h"

namespace holdout {

void BomberWeapon::DescribeInjection(InjectionTable<BomberWeapon>& /*t*/) {}

void BomberWeapon::Describe(TypeBuilder<BomberWeapon>& t) {
    t.Field("_muzzle", &BomberWeapon::_muzzle).Required();
    t.Field("_bullet", &BomberWeapon::_bullet).Required();
    t.Field("_shootForce", &BomberWeapon::_shootForce);
    // Optional, unlike the muzzle and the template: without it the throw follows the launcher's
    // own forward.
    t.Field("_bomber", &BomberWeapon::_bomber);
}

void BomberWeapon::SetMuzzle(Transform* muzzle) {
    _muzzle = muzzle;
}

void BomberWeapon::SetBomber(Transform* bomber) {
    _bomber = bomber;
}

// Hands out the bomb that has waited longest. Returns null when there is no template or the
// template has no Bomb, so callers must check.
Bomb* BomberWeapon::ReturnBullet() {
    while (!_missiles.empty()) {
        Bomb* pooled = _missiles.front().Get();
        _missiles.erase(_missiles.begin());
        if (pooled != nullptr) {
            return pooled;
        }
    }
    if (_bullet.IsEmpty()) {
        Log::Error("BomberWeapon '{}' has no bomb template", GetGameObject().Name());
        return nullptr;
    }
    const Transform& from = _muzzle ? *_muzzle.Get() : GetTransform();
    GameObject& created = _bullet.Instantiate(GetScene(), from.Position(), GetTransform().Rotation());
    Bomb* bomb = created.GetComponent<Bomb>();
    if (bomb == nullptr) {
        Log::Error("Bomb template '{}' has no Bomb", _bullet.Name());
        // The instance is useless without a Bomb, so it is removed rather than left in the scene.
        GetScene().Destroy(created);
    }
    return bomb;
}

void BomberWeapon::AddInPool(Bomb& bomb) {
    // A bomb handed back twice must not be thrown twice at once.
    const bool pooled = std::any_of(_missiles.begin(), _missiles.end(),
                                    [&bomb](const Ref<Bomb>& entry) { return entry.Get() == &bomb; });
    if (!pooled) {
        _missiles.emplace_back(&bomb);
    }
}

void BomberWeapon::ShootGrenade() {
    Bomb* bomb = ReturnBullet();
    if (bomb == nullptr) {
        return;
    }
    const Vec3 muzzle = _muzzle ? _muzzle->Position() : GetTransform().Position();
    const Vec3 forward = GetTransform().Forward();
    Transform& placed = bomb->GetTransform();
    // Moved before it is activated, so a reused bomb does not come alive where it last burst.
    placed.SetPosition(muzzle);
    bomb->GetGameObject().SetActive(true);
    placed.SetRotation(GetTransform().Rotation());
    // Thrown the way the bomber faces, each axis of the force scaled on its own.
    const Vec3 facing = _bomber ? _bomber->Forward() : forward;
    // A zero vector cannot be normalized, so it stays zero and the bomb gets no push.
    const Vec3 n = glm::length(facing) > 0.0f ? glm::normalize(facing) : Vec3(0.0f);
    if (auto* body = bomb->GetGameObject().GetComponent<RigidBody>()) {
        // Facing (0.6, 0, 0.8) with force (10, 5, 10) gives (6, 0, 8): a level facing cancels the
        // upward part.
        body->AddForce(n * _shootForce);
    }
    bomb->SetupWeapon(this);
    if (SignalBus* bus = _signalBus.Get()) {
        bus->Fire(TriggerParticles{.emitPosition = muzzle,
                                   .direction = forward,
                                   .particleType = ParticleType::Shoot,
                                   .emitCount = ShootParticles});
    }
}

} // namespace holdout
