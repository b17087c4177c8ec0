/*
 * Stateless rules that walkers call with their own parts, so a result depends on the arguments,
 * the random service and the world settings. The target choice goes in stages: a later stage runs
 * if the earlier ones gave nothing, which spares the collider search while a near fence answers.
 * An empty result hands the decision back to the caller. The defences, the bus and the component
 * pointers may be null and are tested before use.
 */
#include "game/enemies/EnemyRules.h"

#include <algorithm>

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/RandomService.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "framework/signals/SignalBus.h"
#include "game/allies/ConstructableObject.h"
#include "game/allies/ConstructableObjectsHandler.h"
#include "game/base/IDamagebleByZombies.h"
#include "game/base/signals/EnemySignals.h"
#include "game/enemies/EnemyBody.h"

namespace holdout {
namespace {

constexpr float PickupUpForce = 30.0f;
constexpr float PickupSideForce = 180.0f;
constexpr int BonusOdds = 10;
constexpr float RunSmoothing = 5.0f;
constexpr int ArmsLayer = 1;

// The coin picks the side first and the distance after it, so the offset is never near zero. A 0
// gives 2 to 4 and a 1 gives -4 to -2, which keeps the crate at least 2 units away on both axes.
float CrateOffset(RandomService& random) {
    return random.Range(0, 2) == 0 ? random.Range(2.0f, 4.0f) : random.Range(-4.0f, -2.0f);
}

} // namespace

int EnemyRules::SearchLayers(const PhysicsWorld& world) {
    int mask = AllLayers;
    for (const char* name : {"IgnoreRaycast", "Enemy"}) {
        // A negative index has no bit to clear, so a name the settings lack leaves the mask
        // unchanged.
        if (const int layer = world.Settings().LayerNamed(name); layer >= 0) {
            mask &= ~LayerBit(layer);
        }
    }
    return mask;
}

std::optional<Vec3> EnemyRules::ChooseTarget(ConstructableObjectsHandler* defences, Vec3 position,
                                             const std::function<const std::vector<Collider*>&()>& around) {
    const bool fenceLine = defences != nullptr && defences->FenceConstructed();
    // The last stage dereferences defences on the strength of this flag, so the null test must
    // stay part of it.
    if (fenceLine) {
        if (ConstructableObject* fence =
                defences->ReturnObjectByTypeAndDistance(ConstructableObjectType::Fence, true, position)) {
            return fence->Position();
        }
        // No built fence near (or none at all, which counts as standing): look around as usual.
    }
    std::vector<IDamagebleByZombies*> found;
    for (Collider* collider : around()) {
        // Only a solid collider stands for a target, as for the strike: a broken gate keeps the trigger
        // that opens it for the hero, and an enemy sent to it would wait there for ever.
        if (collider->IsTrigger()) {
            continue;
        }
        if (auto* target = collider->GetGameObject().GetComponent<IDamagebleByZombies>()) {
            found.push_back(target);
        }
    }
    if (!found.empty()) {
        // Highest priority first, and the stable sort keeps equals in the order the search
        // returned them. Priorities 1, 3, 3 become 3, 3, 1, and the 3 found first wins.
        std::stable_sort(found.begin(), found.end(), [](const IDamagebleByZombies* a, const IDamagebleByZombies* b) {
            return static_cast<int>(a->Priority()) > static_cast<int>(b->Priority());
        });
        return found.front()->Position();
    }
    if (fenceLine) {
        if (ConstructableObject* fence = defences->ReturnObjectByType(ConstructableObjectType::Fence, true)) {
            return fence->Position();
        }
    }
    return std::nullopt;
}

// The two sideways parts are drawn apart, so the push ranges from straight up to about 255
// sideways on a diagonal, with the same 30 upwards.
Vec3 EnemyRules::PickupPush(RandomService& random) {
    const float x = random.Range(-PickupSideForce, PickupSideForce);
    const float z = random.Range(-PickupSideForce, PickupSideForce);
    return {x, PickupUpForce, z};
}

void EnemyRules::RollInGameBonus(RandomService& random, SignalBus* bus, Vec3 position) {
    // The roll comes before the bus test, so a number is drawn even when there is no bus to tell.
    if (random.Range(0, BonusOdds) != 0 || bus == nullptr) {
        return;
    }
    const float dx = CrateOffset(random);
    const float dz = CrateOffset(random);
    bus->Fire(TriggerInGameBonuses{.initPosition = position, .crateAppearPosition = position + Vec3(dx, 0, dz)});
}

void EnemyRules::FollowRunSpeed(Animator* animator, const NavAgent* agent, float deltaTime) {
    if (animator == nullptr || agent == nullptr) {
        return;
    }
    if (agent->IsStopped() || !agent->Enabled()) {
        animator->SetFloat(EnemyBody::RunFloat, 0.0f);
    } else {
        // The blend closes a share of the gap that grows with the frame time. At 0.02 s the share
        // is 0.1, so from 0 towards a speed of 4 the first step gives 0.4.
        const float t = deltaTime * RunSmoothing;
        animator->SetFloat(EnemyBody::RunFloat, math::Lerp(animator->GetFloat(EnemyBody::RunFloat), agent->Speed(), t));
    }
}

void EnemyRules::SwitchOffForDeath(Collider* collider, RigidBody* body, NavAgent* agent, Animator* animator) {
    if (collider != nullptr) {
        collider->SetEnabled(false);
    }
    if (body != nullptr) {
        body->SetKinematic(true);
    }
    if (agent != nullptr) {
        agent->SetEnabled(false);
    }
    // The arms are layer 1, so a controller needs at least two layers before its weight can be
    // set.
    if (animator != nullptr && animator->LayerCount() > ArmsLayer) {
        animator->SetLayerWeight(ArmsLayer, 0.0f);
    }
}

} // namespace holdout
