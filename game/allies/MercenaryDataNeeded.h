#pragma once

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace holdout {

class Animator;
class Behaviour;
class NavAgent;
class Weapon;

// Everything a soldier's state needs of its soldier, handed over each time the state is entered.
struct MercenaryDataNeeded {
    // The point the stage defends; patrol spots are drawn around it.
    Vec3 housePosition{0.0f};
    float patrolRange = 0.0f;
    Ref<NavAgent> aiPath;
    Ref<Animator> animator;
    Ref<Weapon> weapon;
    // Radius of the enemy search.
    float enemyCheckingRange = 0.0f;
    // The soldier itself: states are plain objects and borrow its engine, clock and randomness. It also
    // runs the attack routine when the scene has no shared routine runner.
    Ref<Behaviour> owner;
};

} // namespace holdout
