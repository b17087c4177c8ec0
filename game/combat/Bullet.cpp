#include "game/combat/Bullet.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "engine/content/TypeBuilder.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/routine/Wait.h"
#include "engine/visual/TrailRenderer.h"
#include "game/base/IEnemy.h"
#include "game/combat/BuffsHandler.h"
#include "game/combat/EnemyWithDebuff.h"
#include "game/combat/Missile.h"
#include "game/combat/ThunderAttack.h"
#include "game/combat/Weapon.h"

namespace holdout {
namespace {

// A piercing bullet can cross a crowd in one frame; this many hits per frame is more than any crowd.
constexpr int MaxSweepHits = 64;
// How far past a hit the next cast starts, so it does not find the same surface again.
constexpr float SweepSkin = 1e-3f;

// The design scales the push of Impulse with (1.1 - the body's mass): a body heavier than that is drawn
// toward the shooter instead.
constexpr float ImpulseMassPivot = 1.1f;

// The layers the bullet's trigger could touch, so the ray sees what the trigger would.
int LayersTouchedBy(const PhysicsWorld& world, int layer) {
    int mask = 0;
    for (int other = 0; other < PhysicsLayerCount; ++other) {
        if (world.LayersCollide(layer, other)) {
            mask |= LayerBit(other);
        }
    }
    return mask;
}

} // namespace

void Bullet::DescribeInjection(InjectionTable<Bullet>& t) {
    t.Get(&Bullet::_trailRenderer).Get(&Bullet::_thunderAttack).Sub(&Bullet::OnPause);
}

void Bullet::Describe(TypeBuilder<Bullet>& t) {
    t.Field("_flySpeed", &Bullet::_flySpeed).Required().Range(0.1, 1000.0);
    t.Field("_buffsConfig", &Bullet::_buffsConfig);
}

Weapon* Bullet::GetWeapon() const {
    return _weapon.Get();
}

BuffsHandler* Bullet::GetBuffsHandler() const {
    return _buffsHandler.Get();
}

void Bullet::Fly(Vec3 /*pos*/, Weapon* weapon, const std::vector<BuffTypes>* buffs, int damage,
                 std::vector<Vec3> /*path*/) {
    HandleBuffs(buffs);
    _weapon = weapon;
    _lastBuffs = buffs != nullptr ? *buffs : std::vector<BuffTypes>{};
    _currentDamage = damage;
    _hitThisFlight.clear();
    _flown = 0.0f;
    if (_flyRoutine.id != 0) {
        StopRoutine(_flyRoutine);
    }
    _flying = true;
    _flyRoutine = StartRoutine(FlyForward(LifetimeSeconds));
}

Routine Bullet::FlyForward(float time) {
    while (true) {
        if (_flown >= time) {
            _flyRoutine = {};
            StopFlyRoutine();
            co_return;
        }
        if (_pause) {
            co_await Wait::Seconds(PausePollSeconds);
            continue;
        }
        Transform& transform = GetTransform();
        const Vec3 from = transform.Position();
        transform.Translate(transform.Forward() * (GetTime().DeltaTime() * _flySpeed));
        SweepFrom(from);
        if (!_flying) {
            co_return;
        }
        co_await Wait::NextFrame();
        _flown += GetTime().DeltaTime();
    }
}

void Bullet::SweepFrom(Vec3 from) {
    auto* world = GetEngine().GetSystem<PhysicsWorld>();
    if (world == nullptr) {
        return;
    }
    const Vec3 to = GetTransform().Position();
    const Vec3 step = to - from;
    const float length = glm::length(step);
    if (length <= 0.0f) {
        return;
    }
    const Vec3 direction = step / length;
    const int mask = LayersTouchedBy(*world, GetGameObject().Layer());
    // The nearest hit only comes back, so the cast is repeated from just past each hit: a piercing bullet
    // then meets every enemy on its segment in order, and a wall or a pickup in front hides nothing.
    Vec3 origin = from;
    float left = length;
    for (int i = 0; i < MaxSweepHits && _flying && left > 0.0f; ++i) {
        const auto hit = world->Raycast(origin, direction, left, mask, QueryTriggers::Collide);
        if (!hit) {
            return;
        }
        Collider* collider = hit->collider.Get();
        if (collider != nullptr && &collider->GetGameObject() != &GetGameObject()) {
            Impact(*collider);
        }
        const float advance = hit->distance + SweepSkin;
        origin += direction * advance;
        left -= advance;
    }
}

void Bullet::OnTriggerEnter(Collider& other) {
    Impact(other);
}

void Bullet::Impact(Collider& collider) {
    if (!_flying) {
        return;
    }
    const std::uint64_t id = collider.GetInstanceID();
    if (std::find(_hitThisFlight.begin(), _hitThisFlight.end(), id) != _hitThisFlight.end()) {
        return;
    }
    auto* enemy = collider.GetGameObject().GetComponent<IEnemy>();
    if (enemy == nullptr) {
        return;
    }
    _hitThisFlight.push_back(id);
    enemy->TakeDamage(_currentDamage);
    ExecuteBuffs(*enemy);
}

void Bullet::StopFlyRoutine() {
    _flying = false;
    if (_flyRoutine.id != 0) {
        StopRoutine(_flyRoutine);
        _flyRoutine = {};
    }
    GameObject& self = GetGameObject();
    Weapon* weapon = _weapon.Get();
    if (weapon == nullptr) {
        // Its weapon is gone, and with it the pool to go back to.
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

void Bullet::HandleBuffs(const std::vector<BuffTypes>* buffs) {
    if (buffs == nullptr) {
        return;
    }
    for (BuffTypes type : *buffs) {
        switch (type) {
        case BuffTypes::Piercing:
            _flyThrough = true;
            break;
        case BuffTypes::Impulse:
            _impulse = true;
            break;
        case BuffTypes::Fire:
            _fire = true;
            break;
        case BuffTypes::Lighting:
            _lighting = true;
            break;
        case BuffTypes::Freeze:
            _freeze = true;
            break;
        case BuffTypes::Poison:
            _poison = true;
            break;
        case BuffTypes::Bleed:
            _bleed = true;
            break;
        }
    }
}

void Bullet::ExecuteBuffs(IEnemy& enemy) {
    if (!_flyThrough) {
        StopFlyRoutine();
    }
    // The flight is over for a normal bullet, but what its buffs do to the enemy still happens.
    ExecuteImpactBuffs(enemy);
}

void Bullet::ExecuteImpactBuffs(IEnemy& enemy) {
    if (_impulse) {
        PushEnemy(enemy);
    }
    if (_lighting) {
        if (ThunderAttack* thunder = _thunderAttack.Get()) {
            thunder->Attack(enemy, Property(BuffTypes::Lighting).force);
        }
    }
    Debuff(enemy);
}

void Bullet::PushEnemy(IEnemy& enemy) {
    auto* body = enemy.EnemyTransform().GetGameObject().GetComponent<RigidBody>();
    if (body == nullptr) {
        return;
    }
    const float force = static_cast<float>(Property(BuffTypes::Impulse).force);
    body->SetVelocity(GetTransform().Forward() * (ImpulseMassPivot - body->Mass()) * force);
}

void Bullet::Debuff(IEnemy& enemy) {
    // The record lasts as long as the first debuff owned in this order, and carries every one owned.
    BuffTypes timed{};
    if (_fire) {
        timed = BuffTypes::Fire;
    } else if (_bleed) {
        timed = BuffTypes::Bleed;
    } else if (_freeze) {
        timed = BuffTypes::Freeze;
    } else if (_poison) {
        timed = BuffTypes::Poison;
    } else {
        return;
    }
    if (_buffsHandler.IsEmpty()) {
        Weapon* weapon = _weapon.Get();
        // A bullet still in flight when its weapon was replaced hands its debuff to the ticker all the same.
        _buffsHandler = weapon != nullptr ? weapon->ReturnBuffsHandler() : GetScene().FindObjectOfType<BuffsHandler>();
    }
    BuffsHandler* handler = _buffsHandler.Get();
    if (handler == nullptr) {
        return;
    }
    handler->AddEnemy(EnemyWithDebuff{
        .enemy = &enemy, .buffTypes = ReturnEnemyDebuffs(_lastBuffs), .time = Property(timed).duration});
}

BuffProperty Bullet::Property(BuffTypes type) const {
    const BuffsConfig* config = _buffsConfig.Get();
    return config != nullptr ? config->ReturnPropertyByType(type) : BuffsConfig{}.ReturnPropertyByType(type);
}

std::vector<BuffTypes> Bullet::ReturnEnemyDebuffs(const std::vector<BuffTypes>& buffs) {
    std::vector<BuffTypes> debuffs;
    std::copy_if(buffs.begin(), buffs.end(), std::back_inserter(debuffs), IsEnemyDebuff);
    return debuffs;
}

void Bullet::OnPause(Pause signal) {
    _pause = signal.value;
}

} // namespace holdout
