#pragma once

#include <vector>

#include "engine/content/TypeBuilderFwd.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Tween.h"
#include "framework/di/InjectedMono.h"
#include "game/base/BuffTypes.h"
#include "game/combat/IBullet.h"

namespace holdout {

class Collider;
class TrailRenderer;
class Weapon;

// The arcing projectile of the grenade launcher. It glides along a smooth curve through the launcher's
// path points, bursts where the curve ends -- every zombie within its range takes the shot's damage,
// bosses none -- and goes back to its weapon's pool once its flight time is over. The game's pause does
// not hold it.
class Granade : public InjectedMono, public IBullet {
    HOLDOUT_INJECTED(Granade, InjectedMono)

public:
    // The design has every throw take at least half a second, however close the target.
    static constexpr float MinFlightSeconds = 0.5f;

    static void DescribeInjection(InjectionTable<Granade>& t);
    static void Describe(TypeBuilder<Granade>& t);

    void Fly(Vec3 pos, Weapon* weapon, const std::vector<BuffTypes>* buffs, int damage,
             std::vector<Vec3> path) override;
    // Ends the flight: back to the weapon's pool (trail cleared, object deactivated), or destroyed when
    // the weapon no longer exists.
    void StopFlyRoutine();
    // The blast: every zombie collider within `range` of the vertical line above the grenade takes the
    // shot's damage (a zombie with two colliders in range twice) and, with Impulse, is pushed back.
    void DamageEnemiesInRange(float range);

    float Range() const { return _range; }
    float FlySpeed() const { return _flySpeed; }
    int CurrentDamage() const { return _currentDamage; }
    bool HasImpulse() const { return _impulse; }
    bool IsFlying() const { return _flying; }
    // Seconds the current (or last) flight was given.
    float FlightSeconds() const { return _flightSeconds; }
    Weapon* GetWeapon() const;

private:
    Routine FlyForward(float time, std::vector<Vec3> path);
    void Explode();

    float _range = 3.0f;
    float _flySpeed = 15.0f;
    // Speed of the backward push Impulse gives; zero until the buff strengths arrive.
    float _impulseForce = 0.0f;
    Ref<TrailRenderer> _trailRenderer;
    Ref<Weapon> _weapon;
    RoutineHandle _flyRoutine{};
    TweenHandle _path;
    int _currentDamage = 0;
    bool _impulse = false;
    bool _flying = false;
    float _flightSeconds = 0.0f;
    std::vector<Collider*> _hits;
};

} // namespace holdout
