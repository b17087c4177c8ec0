/*
 * Takes a snapshot of the stage by copying positions and states out of the scene's objects, then
 * answers distance questions from those copies alone. Look fills the hero first, then the home
 * point, which falls back on the hero, and only later the fence ring, which is measured from home;
 * that order has to stay. Distances ignore height. A snapshot does not follow the game, so a new
 * one is needed to see changes.
 */
#include "game/autopilot/Battlefield.h"

#include <limits>
#include <type_traits>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "game/allies/ConstructableObject.h"
#include "game/allies/ConstructableObjectType.h"
#include "game/allies/Door.h"
#include "game/allies/House.h"
#include "game/base/IEnemy.h"
#include "game/combat/MovementHandler.h"
#include "game/combat/PlayerController.h"
#include "game/economy/FlyingPickup.h"
#include "game/economy/ResourceTaker.h"
#include "game/economy/ResourceTakerWithAction.h"
#include "game/economy/ResourcesController.h"

namespace holdout {
namespace {

constexpr const char* HeroTag = "Player";

// Handles both pad types with one body; disabled pads are left out. With a price of 100 and 60
// spent, remaining is 40. The CanSpend branch is compiled only for the pad with an action, and
// other pads keep the default, open.
template <typename PadType> void AddPads(Scene& scene, std::vector<Battlefield::Pad>& pads) {
    for (PadType* pad : scene.FindObjectsOfType<PadType>()) {
        if (!pad->Enabled()) {
            continue;
        }
        Battlefield::Pad seen;
        seen.position = pad->GetTransform().Position();
        seen.remaining = pad->Price() - pad->SpentCount();
        if constexpr (std::is_same_v<PadType, ResourceTakerWithAction>) {
            seen.open = pad->CanSpend();
        }
        seen.id = pad->GetGameObject().GetInstanceID();
        pads.push_back(seen);
    }
}

} // namespace

Battlefield Battlefield::Look(Scene& scene) {
    Battlefield field;
    if (GameObject* heroObject = scene.FindWithTag(HeroTag)) {
        if (auto* hero = heroObject->GetComponent<PlayerController>()) {
            field.hasHero = true;
            field.hero = hero->Position();
            // A maximum of zero gives a fraction of 0 instead of a division by zero.
            field.heroHealthFraction = hero->MaxHealth() > 0.0f ? hero->Health() / hero->MaxHealth() : 0.0f;
            const auto* movement = heroObject->GetComponent<MovementHandler>();
            field.heroOut = hero->Health() <= 0.0f || (movement != nullptr && movement->HasFinished());
            if (const auto* backpack = heroObject->GetComponent<ResourcesController>()) {
                field.carried = backpack->ResourceCount();
            }
        }
    }
    if (auto* house = scene.FindObjectOfType<House>()) {
        field.home = house->Position();
        field.hasHouse = true;
    } else {
        // Must run after the hero is read. With neither house nor hero, home stays at the origin.
        field.home = field.hero;
    }
    for (IEnemy* enemy : scene.FindObjectsOfType<IEnemy>()) {
        if (!enemy->Died()) {
            field.zombies.push_back(enemy->EnemyTransform().Position());
        }
    }
    for (FlyingPickup* pickup : scene.FindObjectsOfType<FlyingPickup>()) {
        if (!pickup->Catched()) {
            field.pickups.push_back(pickup->GetTransform().Position());
        }
    }
    AddPads<ResourceTaker>(scene, field.pads);
    AddPads<ResourceTakerWithAction>(scene, field.pads);
    float ringSum = 0.0f;
    for (ConstructableObject* defence : scene.FindObjectsOfType<ConstructableObject>()) {
        if (defence->Type() != ConstructableObjectType::Fence) {
            continue;
        }
        const Vec3 at = defence->GetTransform().Position();
        field.fences.push_back({at, defence->Constructed()});
        // Fallen pieces count too, so the radius does not shift when a fence goes down. Pieces at
        // 8, 10 and 12 from home give a ring radius of 10.
        ringSum += Flat(at, field.home);
    }
    if (!field.fences.empty()) {
        field.ringRadius = ringSum / static_cast<float>(field.fences.size());
    }
    // Without a door the gate stays empty, and Steering then heads straight for its goals.
    if (Door* door = scene.FindObjectOfType<Door>()) {
        field.gate = door->GetTransform().Position();
    }
    return field;
}

float Battlefield::Flat(Vec3 a, Vec3 b) {
    return glm::length(Vec2(a.x - b.x, a.z - b.z));
}

int Battlefield::ZombiesNear(Vec3 point, float radius) const {
    int count = 0;
    for (const Vec3& zombie : zombies) {
        if (Flat(zombie, point) <= radius) {
            ++count;
        }
    }
    return count;
}

std::optional<Vec3> Battlefield::NearestZombie(Vec3 point) const {
    std::optional<Vec3> nearest;
    float best = std::numeric_limits<float>::infinity();
    for (const Vec3& zombie : zombies) {
        // The strict comparison keeps the earlier zombie on a tie. With no zombies the result
        // stays empty.
        if (const float d = Flat(zombie, point); d < best) {
            best = d;
            nearest = zombie;
        }
    }
    return nearest;
}

// A point exactly on the ring counts as outside. The ring is treated as a circle, however the
// fence pieces really stand.
bool Battlefield::Inside(Vec3 point) const {
    return ringRadius <= 0.0f || Flat(point, home) < ringRadius;
}

} // namespace holdout
