/*
 * Adds buffs to the projectile fixture: one config that tests fill through Strength, and a ticker
 * and lightning bullets that are both given a reference to it. Hit joins the parts, firing a
 * bullet from the shared gun and stepping frames until the zombie's health changes. A test sets
 * the strengths it relies on before it shoots.
 */
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "engine/content/AssetRef.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "game/combat/BuffsConfig.h"
#include "game/combat/BuffsHandler.h"
#include "game/combat/Bullet.h"
#include "game/combat/ThunderAttack.h"
#include "tests/game/combat/ProjectileTestSupport.h"

namespace holdout::bufftest {

using enemytest::TestZombie;

// The zombie arena with the buff strengths and the scene's debuff ticker built in code, and bullets made
// the way their template makes them (lightning included).
struct BuffsFixture : projectiletest::ProjectileFixture {
    static constexpr int ShotDamage = 30;
    static constexpr float AimHeight = 1.0f;

    BuffsFixture() { config.id = "test.buffs"; }

    AssetRef<BuffsConfig> Config() const { return AssetRef<BuffsConfig>(&config, config.id); }
    // Appends without looking for an earlier entry, so a second call for the same type leaves two
    // entries in the list.
    void Strength(BuffTypes type, int force, int damage, float duration) {
        config.buffProperties.push_back(
            BuffProperty{.type = type, .force = force, .damage = damage, .duration = duration});
    }

    BuffsHandler& Ticker(std::vector<DebuffParticles> effects = {}) {
        // The object stays under construction until the config and effects are set, so the handler
        // does not wake without them.
        GameObject& go = ActiveScene().CreateUnderConstruction("Buffs", nullptr);
        auto& handler = go.AddComponent<BuffsHandler>();
        handler.SetBuffsConfig(Config());
        handler.SetDebuffProperties(std::move(effects));
        ActiveScene().FinishConstruction({&go});
        return handler;
    }

    Bullet& LightningBullet(Vec3 position, float range) {
        GameObject& go = ProjectileObject("Bullet", position, true);
        go.AddComponent<ThunderAttack>().SetRange(range);
        auto& bullet = go.AddComponent<Bullet>();
        bullet.SetFlySpeed(40.0f);
        bullet.SetBuffsConfig(Config());
        return bullet;
    }

    projectiletest::StandInWeapon& Gun() {
        // Made on first use and then kept, so all of a test's shots through Gun share one weapon
        // and its pool.
        if (_weapon == nullptr) {
            _weapon = &MakeWeapon();
        }
        return *_weapon;
    }

    // A bullet carrying `buffs` fired at `zombie` from 1.5 units short of it, flown until it hits.
    Bullet& Hit(TestZombie& zombie, const std::vector<BuffTypes>& buffs, float range = 5.0f) {
        const Vec3 aim = zombie.GetTransform().Position() + Vec3(0.0f, AimHeight, 0.0f);
        Bullet& bullet = LightningBullet(aim - Vec3(0.0f, 0.0f, 1.5f), range);
        Shoot(bullet, aim, &Gun(), &buffs, ShotDamage);
        const int before = zombie.Health();
        // At 40 units a second and 60 frames a second the bullet covers about 0.67 units a frame,
        // so 1.5 units take about three frames and ten leave room to spare. Stopping at the first
        // change of health keeps later damage out of the result as far as possible.
        for (int i = 0; i < 10 && zombie.Health() == before; ++i) {
            Frames(1);
        }
        EXPECT_NE(zombie.Health(), before) << "the bullet missed";
        return bullet;
    }

    BuffsConfig config;

private:
    projectiletest::StandInWeapon* _weapon = nullptr;
};

} // namespace holdout::bufftest
