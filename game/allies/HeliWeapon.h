#pragma once

#include <vector>

#include "engine/content/TypeBuilderFwd.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"
#include "framework/di/InjectedMono.h"

namespace holdout {

class Collider;
class IEnemy;
class Weapon;

// A gun fixed under a helicopter. It neither turns nor aims: each time its object is shown it waits a
// moment, then keeps shooting, at a fixed rate, the enemy nearest to it within its zone, through an
// ordinary weapon (which places the projectile and aims it).
class HeliWeapon : public InjectedMono {
    HOLDOUT_INJECTED(HeliWeapon, InjectedMono)

public:
    // Fixed rules of the gun, not tuning.
    static constexpr float FirstShotAfterSeconds = 2.0f;
    static constexpr float ShotIntervalSeconds = 0.1f;
    // Nearer than this or not at all.
    static constexpr float SearchBound = 1000.0f;

    static void Describe(TypeBuilder<HeliWeapon>& t);

    // The enemy nearest to the gun within the zone (dying ones included), or null.
    IEnemy* FindNearestEnemy();
    float CheckZone() const { return _checkZone; }

    void OnEnable() override;

    // Editor values, for a gun built in code; set before it wakes.
    void SetWeapon(Ref<Weapon> weapon) { _weapon = weapon; }
    void SetCheckZone(float radius) { _checkZone = radius; }

private:
    Routine Search();

    Ref<Weapon> _weapon;
    float _checkZone = 10.0f;
    std::vector<Collider*> _hits;
};

} // namespace holdout
