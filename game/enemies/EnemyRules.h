#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "engine/core/Math.h"

namespace holdout {

class Animator;
class Collider;
class ConstructableObjectsHandler;
class NavAgent;
class PhysicsWorld;
class RandomService;
class RigidBody;
class SignalBus;

// What zombies and bosses do alike: the layers they search, where they walk, how their drops scatter
// and the bonus roll of a kill. One place, so a fix to the choice reaches every walker.
struct EnemyRules {
    // Every layer but the one that opts out of queries and the enemies' own: nothing an enemy goes for
    // or strikes is an enemy, and a packed horde would otherwise fill every search and its hit limit.
    static int SearchLayers(const PhysicsWorld& world);

    // The walk target of an enemy at `position`: the nearest built fence while the fence line stands,
    // else the highest-priority target among the colliders `around` returns (asked only then), else a
    // built fence anywhere while the line stands. Nothing: the caller's own fallback applies.
    static std::optional<Vec3> ChooseTarget(ConstructableObjectsHandler* defences, Vec3 position,
                                            const std::function<const std::vector<Collider*>&()>& around);

    // The push that scatters a dropped pickup.
    static Vec3 PickupPush(RandomService& random);

    // One kill in ten offers the in-game bonus crate, a few units off to the side.
    static void RollInGameBonus(RandomService& random, SignalBus* bus, Vec3 position);

    // The walk blend follows the agent's speed, smoothed over the frame; a stopped or switched-off agent
    // shows standing at once. Either missing: nothing to do.
    static void FollowRunSpeed(Animator* animator, const NavAgent* agent, float deltaTime);

    // A fallen walker stops being hit, pushed and steered, and its arms stop playing over the fall. Any
    // of them may be missing.
    static void SwitchOffForDeath(Collider* collider, RigidBody* body, NavAgent* agent, Animator* animator);
};

} // namespace holdout
