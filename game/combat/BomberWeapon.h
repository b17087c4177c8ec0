#pragma once

#include <vector>

#include "engine/content/TemplateRef.h"
#include "engine/content/TypeBuilderFwd.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "framework/di/InjectedMono.h"

namespace holdout {

class Bomb;
class Transform;

// The bomber ally's launcher: throws a pooled bomb from its muzzle along the bomber's facing.
class BomberWeapon : public InjectedMono {
    HOLDOUT_INJECTED(BomberWeapon, InjectedMono)

public:
    // The design fixes the throw's muzzle effect request at ten particles.
    static constexpr int ShootParticles = 10;

    static void DescribeInjection(InjectionTable<BomberWeapon>& t);
    static void Describe(TypeBuilder<BomberWeapon>& t);

    // Throws one bomb: placed at the muzzle facing the launcher's forward, pushed by the throw force
    // times the bomber's forward, component by component.
    void ShootGrenade();
    // The first pooled bomb (taken out of the pool), or a new one from the template.
    Bomb* ReturnBullet();
    void AddInPool(Bomb& bomb);

    size_t PoolSize() const { return _missiles.size(); }
    Vec3 ShootForce() const { return _shootForce; }

    // Editor values, for a launcher built in code; set before the first throw.
    void SetMuzzle(Transform* muzzle);
    void SetBomber(Transform* bomber);
    void SetBulletTemplate(TemplateRef bullet) { _bullet = bullet; }
    void SetShootForce(Vec3 force) { _shootForce = force; }

private:
    Ref<Transform> _muzzle;
    TemplateRef _bullet;
    Vec3 _shootForce{0.0f};
    Ref<Transform> _bomber;
    std::vector<Ref<Bomb>> _missiles;
};

} // namespace holdout
