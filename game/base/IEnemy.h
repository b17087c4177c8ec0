#pragma once

namespace holdout {

class Transform;

// How the defenders hurt zombies and bosses. Damage to them is whole points: a float amount is
// truncated toward zero by the caller.
class IEnemy {
public:
    virtual ~IEnemy() = default;
    virtual void TakeDamage(int value) = 0;
    virtual Transform& EnemyTransform() = 0;
    virtual bool Died() const = 0;
    virtual void SetDied(bool died) = 0;
    virtual bool IsFrozen() const = 0;
    virtual void SetIsFrozen(bool frozen) = 0;
    virtual bool IsBoss() const = 0;
};

} // namespace holdout
