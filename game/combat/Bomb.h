#pragma once

#include <vector>

#include "engine/content/TypeBuilderFwd.h"
#include "engine/core/Object.h"
#include "framework/di/InjectedMono.h"

namespace holdout {

class BomberWeapon;
class Collider;

// The bomber's physics-thrown charge. It bursts on touching an enemy's body: every zombie and boss in
// range takes damage that grows with its distance from the bomb (none at the centre, the full centre
// damage at the edge), and the bomb goes back to its launcher's pool. A bomb that touches no enemy
// stays where it lies.
class Bomb : public InjectedMono {
    HOLDOUT_INJECTED(Bomb, InjectedMono)

public:
    // The design fixes the blast's effect request at five particles.
    static constexpr int ExplosionParticles = 5;

    static void DescribeInjection(InjectionTable<Bomb>& t);
    static void Describe(TypeBuilder<Bomb>& t);

    void SetupWeapon(BomberWeapon* weapon);
    void DamageOnRange();

    float Range() const { return _range; }
    float CenterDamage() const { return _centerDamage; }
    BomberWeapon* GetWeapon() const;

    // Editor values, for a bomb built in code.
    void SetRange(float range) { _range = range; }
    void SetCenterDamage(float damage) { _centerDamage = damage; }

    void OnTriggerEnter(Collider& other) override;

private:
    float _range = 4.0f;
    float _centerDamage = 100.0f;
    Ref<BomberWeapon> _bomberWeapon;
    // Set between the burst and the return, so two contacts in one pass burst once.
    bool _exploded = false;
    std::vector<Collider*> _hits;
};

} // namespace holdout
