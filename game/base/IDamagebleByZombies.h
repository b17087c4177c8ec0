#pragma once

#include "engine/core/Math.h"
#include "game/base/AIType.h"
#include "game/base/AttackPriorityForZombie.h"

namespace holdout {

// Everything a zombie may attack: the hero, the house, fences, towers and the allied units. Zombies
// find implementers only through colliders, so an implementer sits on the same object as the collider
// that stands for it.
class IDamagebleByZombies {
public:
    virtual ~IDamagebleByZombies() = default;
    virtual float Health() const = 0;
    virtual void SetHealth(float value) = 0;
    virtual float MaxHealth() const = 0;
    // The object's index in the mid-stage progress save.
    virtual int ObjIndex() const = 0;
    virtual Vec3 Position() const = 0;
    virtual AttackPriorityForZombie Priority() const = 0;
    // The kind of allied unit; AIType::Null for anything that is not a unit.
    virtual AIType GetAIType() const = 0;
    virtual void TakeDamage(float value) = 0;
};

} // namespace holdout
