#include "game/combat/ThunderAttack.h"

#include <algorithm>
#include <cstddef>

#include "engine/content/TypeBuilder.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/base/IEnemy.h"
#include "game/base/ZombieOn.h"
#include "game/base/signals/CombatSignals.h"

namespace holdout {
namespace {

// Every layer but the one that opts out of queries, as the other area effects of the fight use.
int SearchLayers(const PhysicsWorld& world) {
    const int ignored = world.Settings().LayerNamed("IgnoreRaycast");
    return ignored >= 0 ? (AllLayers & ~LayerBit(ignored)) : AllLayers;
}

Vec3 PositionOf(IEnemy& enemy) {
    return enemy.EnemyTransform().Position();
}

} // namespace

void ThunderAttack::Describe(TypeBuilder<ThunderAttack>& t) {
    t.Field("_range", &ThunderAttack::_range).Required().Range(0.0, 100.0);
}

void ThunderAttack::Attack(IEnemy& mainEnemy, int damage) {
    // Held as handles: a zombie the bolt kills may set things off, but none of them is gone before the
    // frame ends.
    const std::vector<IEnemy*> found = ReturnEnemiesInRange(mainEnemy);
    const std::vector<Ref<IEnemy>> chain(found.begin(), found.end());
    const Vec3 mainPosition = PositionOf(mainEnemy);
    mainEnemy.TakeDamage(damage);
    IEnemy* first = chain.empty() ? nullptr : chain.front().Get();
    FireBolt(mainPosition, first != nullptr ? PositionOf(*first) - mainPosition : Vec3(0.0f, 1.0f, 0.0f));
    for (std::size_t i = 0; i < chain.size(); ++i) {
        IEnemy* member = chain[i].Get();
        if (member == nullptr) {
            continue;
        }
        member->TakeDamage(damage);
        IEnemy* next = i + 1 < chain.size() ? chain[i + 1].Get() : nullptr;
        if (next == nullptr) {
            continue;
        }
        const Vec3 from = PositionOf(*member);
        const Vec3 to = PositionOf(*next);
        const Vec3 jump = to - from;
        if (jump != Vec3(0.0f)) {
            FireBolt(from, jump);
            FireBolt(to, -jump);
        }
    }
}

std::vector<IEnemy*> ThunderAttack::ReturnEnemiesInRange(IEnemy& mainEnemy) {
    std::vector<IEnemy*> inRange;
    auto* world = GetEngine().GetSystem<PhysicsWorld>();
    if (world == nullptr) {
        return inRange;
    }
    // The cap counts zombie colliders only: the query lists the oldest colliders first, and the ground,
    // the house and the fences would otherwise take every place near the house.
    world->OverlapVerticalCylinder(GetTransform().Position(), _range, _hits, -1, SearchLayers(*world));
    for (Collider* collider : _hits) {
        if (static_cast<int>(inRange.size()) >= MaxChainHits) {
            break;
        }
        if (IEnemy* zombie = ZombieOn(collider->GetGameObject())) {
            inRange.push_back(zombie);
        }
    }
    const auto self = std::find(inRange.begin(), inRange.end(), &mainEnemy);
    if (self != inRange.end()) {
        inRange.erase(self);
    }
    // The walk: nearest to the hit enemy first, then each time the nearest to the one before.
    std::vector<IEnemy*> chain;
    chain.reserve(inRange.size());
    IEnemy* previous = &mainEnemy;
    while (!inRange.empty()) {
        IEnemy* nearest = ReturnClosesetEnemy(*previous, inRange);
        if (nearest == nullptr) {
            // Out of every reach still joins the chain, in list order.
            nearest = inRange.front();
        }
        inRange.erase(std::find(inRange.begin(), inRange.end(), nearest));
        chain.push_back(nearest);
        previous = nearest;
    }
    return chain;
}

IEnemy* ThunderAttack::ReturnClosesetEnemy(IEnemy& enemy, const std::vector<IEnemy*>& enemiesInRange) {
    const Vec3 from = PositionOf(enemy);
    IEnemy* nearest = nullptr;
    float best = MaxJumpDistance;
    for (IEnemy* candidate : enemiesInRange) {
        const float distance = glm::distance(from, PositionOf(*candidate));
        if (distance < best) {
            best = distance;
            nearest = candidate;
        }
    }
    return nearest;
}

void ThunderAttack::FireBolt(Vec3 at, Vec3 direction) {
    if (SignalBus* bus = _signalBus.Get()) {
        bus->Fire(TriggerParticles{.emitPosition = at + Vec3(0.0f, BoltHeight, 0.0f),
                                   .direction = direction,
                                   .particleType = ParticleType::Thunder,
                                   .emitCount = 1});
    }
}

} // namespace holdout
