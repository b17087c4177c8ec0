#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/visual/TrailRenderer.h"
#include "game/base/IEnemy.h"
#include "game/base/signals/CombatSignals.h"
#include "game/combat/Bomb.h"
#include "game/combat/BomberWeapon.h"
#include "game/combat/Bullet.h"
#include "game/combat/Granade.h"
#include "game/combat/Missile.h"
#include "game/combat/Weapon.h"
#include "tests/game/enemies/EnemyTestSupport.h"

namespace holdout::projectiletest {

// The weapon a projectile belongs to; these tests launch projectiles by hand, so it needs no template.
class StandInWeapon final : public Weapon {};

// A boss as the fight sees it: an enemy that is not a zombie.
class TestBoss final : public Behaviour, public IEnemy {
public:
    void TakeDamage(int value) override { taken.push_back(value); }
    Transform& EnemyTransform() override { return GetTransform(); }
    bool Died() const override { return false; }
    void SetDied(bool /*died*/) override {}
    bool IsFrozen() const override { return false; }
    void SetIsFrozen(bool /*frozen*/) override {}
    bool IsBoss() const override { return true; }

    std::vector<int> taken;
};

// The arena of the zombie tests, with builders for projectiles made in code the way their templates
// make them: a trigger sphere on a kinematic body (a real body for the bomb), a trail and the projectile.
struct ProjectileFixture : enemytest::ArenaFixture {
    static constexpr int ZombieHealth = 1000;

    // A zombie that stands still where it is put.
    enemytest::TestZombie& StandingZombie(Vec3 position) {
        return LiveZombie(position, enemytest::TestZombie::Tuning{.health = ZombieHealth}, 0.0f);
    }
    static int DamageTaken(const enemytest::TestZombie& zombie) { return ZombieHealth - zombie.Health(); }

    TestBoss& Boss(Vec3 position) {
        GameObject& go = ActiveScene().CreateGameObject("Boss");
        go.GetTransform().SetPosition(position);
        go.AddComponent<RigidBody>().SetKinematic(true);
        auto& capsule = go.AddComponent<CapsuleCollider>();
        capsule.SetCenter(Vec3(0.0f, 1.0f, 0.0f));
        capsule.SetRadius(0.6f);
        capsule.SetHeight(2.0f);
        return go.AddComponent<TestBoss>();
    }

    StandInWeapon& MakeWeapon() { return ActiveScene().CreateGameObject("Weapon").AddComponent<StandInWeapon>(); }

    GameObject& ProjectileObject(const char* name, Vec3 position, bool kinematic) {
        GameObject& go = ActiveScene().CreateGameObject(name);
        go.GetTransform().SetPosition(position);
        go.AddComponent<Missile>();
        auto& body = go.AddComponent<RigidBody>();
        body.SetKinematic(kinematic);
        body.SetUseGravity(!kinematic);
        auto& sphere = go.AddComponent<SphereCollider>();
        sphere.SetRadius(0.1f);
        sphere.SetIsTrigger(true);
        go.AddComponent<TrailRenderer>();
        return go;
    }

    Bullet& MakeBullet(Vec3 position, float speed) {
        GameObject& go = ProjectileObject("Bullet", position, true);
        auto& bullet = go.AddComponent<Bullet>();
        bullet.SetFlySpeed(speed);
        return bullet;
    }

    // Launches `bullet` from where it stands toward `aim`, as a weapon does.
    static void Shoot(Bullet& bullet, Vec3 aim, Weapon* weapon, const std::vector<BuffTypes>* buffs, int damage) {
        bullet.GetTransform().LookAt(aim);
        bullet.Fly(aim, weapon, buffs, damage, {});
    }

    Granade& MakeGranade(Vec3 position) {
        GameObject& go = ProjectileObject("Granade", position, true);
        return go.AddComponent<Granade>();
    }

    // What the particle signal carried, in order.
    std::vector<TriggerParticles>& RecordParticles() {
        auto& listener = ActiveScene().CreateGameObject("Listener").AddComponent<enemytest::SignalListener>();
        Bus().Sub<TriggerParticles>(listener, [this](TriggerParticles s) { particles.push_back(s); });
        return particles;
    }

    std::vector<TriggerParticles> particles;
};

} // namespace holdout::projectiletest
