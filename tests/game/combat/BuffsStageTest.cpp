/*
 * Checks the shipped game's buffs twice: once as data and once in play. The first test reads the
 * strengths from the buffs config, then builds one bullet per weapon template without stepping a
 * frame. The second launches the first stage and follows two buffs along their whole path: the
 * AcquireBuff signal, the BuffsManager's list, the weapon in the hero's hand, a hit on a zombie,
 * the record held by the BuffsHandler and at last the flames. Each step there relies on the one
 * before, so the first failure tells where the path broke.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/particles/ParticleEmitter.h"
#include "game/base/UpgradeConfig.h"
#include "game/base/signals/CombatSignals.h"
#include "game/base/signals/FlowSignals.h"
#include "game/combat/AttackHandler.h"
#include "game/combat/BuffsConfig.h"
#include "game/combat/BuffsHandler.h"
#include "game/combat/BuffsManager.h"
#include "game/combat/Bullet.h"
#include "game/combat/ShootingModule.h"
#include "game/combat/ThunderAttack.h"
#include "game/combat/Weapon.h"
#include "game/enemies/Enemy.h"
#include "tests/game/flow/StageTestSupport.h"

namespace holdout::flowtest {
namespace {

// Drives only the colour check in the stage test. The content test asks IsEnemyDebuff instead, so
// a new debuff has to be added here by hand to have its effect compared.
constexpr BuffTypes Debuffs[] = {BuffTypes::Fire, BuffTypes::Freeze, BuffTypes::Poison, BuffTypes::Bleed};

// Every bullet the shipped weapons fire can chain lightning and knows the buff strengths; every buff kind
// has a strength, and every debuff does damage for some time.
TEST(BuffsContent, EveryBulletCarriesLightningAndEveryBuffHasAStrength) {
    ShippedGame game;
    const ContentDatabase& content = game.composition.content;
    const BuffsConfig* config = content.FindAsset<BuffsConfig>("buffs.config");
    ASSERT_NE(config, nullptr);
    // Walking the enum by number brings a newly added kind under the check without an edit, as
    // long as the values run from 0 without gaps.
    for (int kind = 0; kind < static_cast<int>(EnumCount<BuffTypes>()); ++kind) {
        const BuffTypes type = static_cast<BuffTypes>(kind);
        SCOPED_TRACE(std::string(EnumToName(type)));
        const BuffProperty property = config->ReturnPropertyByType(type);
        EXPECT_FALSE(property.nullConfig);
        if (IsEnemyDebuff(type)) {
            EXPECT_GT(property.damage, 0);
            EXPECT_GT(property.duration, 0.0f);
        }
    }
    // These two carry their strength in force, which the loop above does not look at.
    EXPECT_GT(config->ReturnPropertyByType(BuffTypes::Impulse).force, 0);
    EXPECT_GT(config->ReturnPropertyByType(BuffTypes::Lighting).force, 0);

    Engine engine;
    Scene& scene = engine.LoadEmptyScene();
    for (const char* name : {"Pistol", "AK47", "Uzi", "Shotgun", "P90", "Arbalet", "Turret", "HeliGun"}) {
        SCOPED_TRACE(name);
        const TemplateRef weaponTemplate = content.FindTemplate(name);
        ASSERT_FALSE(weaponTemplate.IsEmpty());
        const TemplateRef bulletTemplate = weaponTemplate.Instantiate(scene).GetComponent<Weapon>()->BulletTemplate();
        GameObject& bullet = bulletTemplate.Instantiate(scene);
        ASSERT_NE(bullet.GetComponent<Bullet>(), nullptr);
        // Compares addresses, not contents: the bullet must point at the very asset whose
        // strengths were checked above.
        EXPECT_EQ(bullet.GetComponent<Bullet>()->GetBuffsConfig(), config);
        ASSERT_NE(bullet.GetComponent<ThunderAttack>(), nullptr);
        EXPECT_GT(bullet.GetComponent<ThunderAttack>()->Range(), 0.0f);
    }
}

// On the first stage, buffs won reach the hero's weapons, and its bullets leave their debuffs with the
// stage's ticker, whose effect for each debuff has a colour of its own.
TEST(BuffsStageScenario, WonBuffsRideTheHerosBulletsIntoTheStagesTicker) {
    ShippedGame game;
    StageLaunch stage(game, game.composition.content.FindScene("Stage1"));
    BuffsHandler& ticker = *stage.Found<BuffsHandler>();
    std::vector<Color> colours;
    for (BuffTypes type : Debuffs) {
        const ParticleEmitter* effect = ticker.ReturnParticle(type);
        ASSERT_NE(effect, nullptr) << EnumToName(type);
        const Color colour = effect->StartColor();
        // Each colour is compared with those of the debuffs before it, so four debuffs make 0 + 1
        // + 2 + 3 = 6 comparisons, one per pair. Alpha is left out: effects that differ only in
        // alpha count as sharing a colour.
        EXPECT_TRUE(std::none_of(colours.begin(), colours.end(),
                                 [&colour](const Color& other) {
                                     return other.r == colour.r && other.g == colour.g && other.b == colour.b;
                                 }))
            << EnumToName(type) << " shares its colour";
        colours.push_back(colour);
    }

    stage.Start();
    // The signals carry pointers to these configs, so they are locals of the test body and outlive
    // everything that runs in it.
    const UpgradeConfig fire{.BuffType = BuffTypes::Fire};
    const UpgradeConfig lightning{.BuffType = BuffTypes::Lighting};
    stage.launch.Bus().Fire(AcquireBuff{.config = &fire});
    stage.launch.Bus().Fire(AcquireBuff{.config = &lightning});
    EXPECT_EQ(stage.Found<BuffsManager>()->BuffsAcquired(),
              (std::vector<BuffTypes>{BuffTypes::Fire, BuffTypes::Lighting}));
    const ShootingModule* hand = stage.Found<AttackHandler>()->Modules().at(0).Get();
    ASSERT_NE(hand, nullptr);
    ASSERT_NE(hand->GetWeapon(), nullptr);
    EXPECT_EQ(hand->GetWeapon()->Buffs(), (std::vector<BuffTypes>{BuffTypes::Fire, BuffTypes::Lighting}));

    const Vec3 heroAt = hand->GetTransform().Position();
    GameObject& zombieObject =
        game.composition.content.FindTemplate("SlowZombie")
            .Instantiate(stage.ActiveScene(), Vec3(heroAt.x + 6.0f, 0.0f, heroAt.z), Quat(1.0f, 0.0f, 0.0f, 0.0f));
    auto* zombie = zombieObject.GetComponent<Enemy>();
    ASSERT_NE(zombie, nullptr);
    zombie->ReEnable(1.0f);
    // Looks the record up anew on each call, as the ticker's list can change while the stage runs.
    const auto recordOf = [&]() -> const EnemyWithDebuff* {
        for (const EnemyWithDebuff& record : ticker.Records()) {
            if (record.enemy.Get() == zombie) {
                return &record;
            }
        }
        return nullptr;
    };
    // The test fires no shot itself: the hero's weapon has five seconds to find the zombie and hit
    // it.
    ASSERT_TRUE(stage.RunUntil([&] { return recordOf() != nullptr; }, 5.0f)) << "no debuffed hit on the zombie";
    // The weapon holds Fire and Lighting, but only Fire is a debuff, so it alone reaches the
    // record.
    EXPECT_EQ(recordOf()->buffTypes, std::vector<BuffTypes>{BuffTypes::Fire});
    const ParticleEmitter& flames = *ticker.ReturnParticle(BuffTypes::Fire);
    EXPECT_TRUE(stage.RunUntil([&] { return flames.ParticleCount() > 0; }, 1.0f)) << "the fire shows on no one";
}

} // namespace
} // namespace holdout::flowtest
