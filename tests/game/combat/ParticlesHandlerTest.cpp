/*
 * Tests the particle service, which turns signals into emitted particles, first against a
 * hand-built scene and then against the shipped stages. In the small scene every emitter is known,
 * so exact counts, positions and shield timings can be checked. The shipped tests load real stages
 * and check that each effect type is wired to an emitter of its own and that the soldier buff
 * reaches every soldier. Signals are handled within the Fire call, so many checks follow at once
 * with no frame between, before particles can move or expire.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/GameComposition.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/particles/ParticleEmitter.h"
#include "framework/di/MonoDI.h"
#include "framework/signals/SignalBus.h"
#include "framework/waits/WaitSystem.h"
#include "game/allies/Mercenary.h"
#include "game/base/signals/AllySignals.h"
#include "game/base/signals/CombatSignals.h"
#include "game/base/signals/FlowSignals.h"
#include "game/base/signals/OwnedSignals.h"
#include "game/combat/ParticlesHandler.h"
#include "tests/game/flow/FlowTestSupport.h"

namespace holdout {
namespace {

// All times in the small scene are turned into whole steps of this length, so a limit can be
// checked no finer than 0.02 seconds.
constexpr float Frame = 0.02f;

// Particles of an emitter within `tolerance` of a point (effects in the fixture have no spawn radius,
// so a fresh particle sits exactly where its emitter was).
int ParticlesNear(const ParticleEmitter& emitter, Vec3 point, float tolerance = 1e-3f) {
    return static_cast<int>(std::count_if(emitter.Particles().begin(), emitter.Particles().end(),
                                          [&](const auto& p) { return glm::length(p.position - point) <= tolerance; }));
}

// A scene with its container and one particle service: a death effect with a child effect a unit
// above it, a heal effect, the burning house, and the shield; a hero-like target to put the shield on.
class ParticlesHandlerTest : public ::testing::Test {
protected:
    // The container is added before the particle service, which gets its signals through the bus
    // held there. The whole effect tree stays under construction until every emitter has been
    // listed with the handler, and only then is it finished from its root.
    ParticlesHandlerTest() {
        scene = &engine.LoadEmptyScene();
        GameObject& system = scene->CreateGameObject("System");
        system.AddComponent<MonoDI>();
        system.AddComponent<WaitSystem>();

        GameObject& root = scene->CreateUnderConstruction("Particles", nullptr);
        death = Effect("EnemyDeath", &root);
        deathChild = Effect("Splash", &death->GetGameObject());
        deathChild->GetTransform().SetLocalPosition(Vec3(0.0f, 1.0f, 0.0f));
        heal = Effect("PlayerHeal", &root);
        burning = Effect("HouseBurning", &root);
        // The fire and the shield are lasting effects that emit by rate while they play. The other
        // effects are given no rate here, so their counts come from requests alone.
        burning->SetRate(20.0f);
        shield = Effect("ReviveShield", &root);
        shield->SetRate(20.0f);
        handler = &root.AddComponent<ParticlesHandler>();
        handler->AddParticle(ParticleType::EnemyDeath, death);
        handler->AddParticle(ParticleType::PlayerHeal, heal);
        // A later entry of a type already listed is never used.
        handler->AddParticle(ParticleType::EnemyDeath, heal);
        handler->SetHouseBurning(burning);
        handler->SetReviveShield(shield);
        scene->FinishConstruction({&root});
        hero = &scene->CreateGameObject("Hero");
        // Placed away from the origin so that a shield left at the root would not pass for one
        // that sits on the hero.
        hero->GetTransform().SetPosition(Vec3(4.0f, 0.0f, -2.0f));
        Frames(2);
    }

    // Works for nested effects too, since the parent may itself be an effect. The new object is
    // left under construction and is finished together with the root.
    ParticleEmitter* Effect(const std::string& name, GameObject* parent) {
        GameObject& go = scene->CreateUnderConstruction(name, &parent->GetTransform());
        return &go.AddComponent<ParticleEmitter>();
    }

    SignalBus& Bus() { return MonoDI::Instance(*scene)->GetSignalBus(); }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            engine.Step(Frame);
        }
    }
    // Rounds to the nearest frame, so 0.9 seconds runs 45 frames.
    void Seconds(float seconds) { Frames(static_cast<int>(seconds / Frame + 0.5f)); }

    Engine engine;
    Scene* scene = nullptr;
    ParticlesHandler* handler = nullptr;
    ParticleEmitter* death = nullptr;
    ParticleEmitter* deathChild = nullptr;
    ParticleEmitter* heal = nullptr;
    ParticleEmitter* burning = nullptr;
    ParticleEmitter* shield = nullptr;
    GameObject* hero = nullptr;
};

TEST_F(ParticlesHandlerTest, TwoDeathsInOneFrameEachLeaveFiveParticlesWhereTheyHappened) {
    const Vec3 first{3.0f, 0.0f, 7.0f};
    const Vec3 second{-6.0f, 0.0f, 2.0f};
    // The requested count is not consulted: every request emits the same amount.
    Bus().Fire(TriggerParticles{.emitPosition = first, .particleType = ParticleType::EnemyDeath, .emitCount = 1});
    // Fired without a step in between, so one emitter serves both places in the same frame. The
    // first particles must stay in the world where they were emitted when the emitter moves on.
    Bus().Fire(TriggerParticles{.emitPosition = second, .particleType = ParticleType::EnemyDeath, .emitCount = 40});

    EXPECT_EQ(death->ParticleCount(), 2 * ParticlesHandler::ParticlesPerRequest);
    EXPECT_EQ(ParticlesNear(*death, first), ParticlesHandler::ParticlesPerRequest);
    EXPECT_EQ(ParticlesNear(*death, second), ParticlesHandler::ParticlesPerRequest);
    // The child effect emits with its parent, from where it sits on it.
    EXPECT_EQ(ParticlesNear(*deathChild, first + Vec3(0.0f, 1.0f, 0.0f)), ParticlesHandler::ParticlesPerRequest);
    // The child sits one unit above its parent, so its particles belong at (3, 1, 7) for the first
    // request and at (-6, 1, 2) for this one.
    EXPECT_EQ(ParticlesNear(*deathChild, second + Vec3(0.0f, 1.0f, 0.0f)), ParticlesHandler::ParticlesPerRequest);
    EXPECT_EQ(heal->ParticleCount(), 0) << "only the first entry of a type plays";
}

TEST_F(ParticlesHandlerTest, ADirectionTurnsTheEffectAndAZeroDirectionKeepsItsLastTurn) {
    const Vec3 right{1.0f, 0.0f, 0.0f};
    // The direction has length 5, while the facing is compared with the unit vector: only the
    // heading counts, not the length.
    Bus().Fire(TriggerParticles{
        .emitPosition = Vec3(0.0f), .direction = right * 5.0f, .particleType = ParticleType::EnemyDeath});
    EXPECT_NEAR(glm::length(death->GetTransform().Forward() - right), 0.0f, 1e-4f);
    // Leaves the direction out. The position must still change, which shows that the request was
    // handled and only the turn was skipped.
    Bus().Fire(TriggerParticles{.emitPosition = Vec3(2.0f, 0.0f, 0.0f), .particleType = ParticleType::EnemyDeath});
    EXPECT_NEAR(glm::length(death->GetTransform().Forward() - right), 0.0f, 1e-4f);
    EXPECT_EQ(death->GetTransform().Position(), Vec3(2.0f, 0.0f, 0.0f));
}

TEST_F(ParticlesHandlerTest, ATypeWithoutAnEffectDoesNothing) {
    // A type that was not listed gives null, and the request for it below must pass without
    // emitting from another effect.
    EXPECT_EQ(handler->ReturnParticleByType(ParticleType::Thunder), nullptr);
    EXPECT_EQ(handler->ReturnParticleByType(ParticleType::EnemyDeath), death);
    Bus().Fire(TriggerParticles{.emitPosition = Vec3(1.0f), .particleType = ParticleType::Thunder});
    EXPECT_EQ(death->ParticleCount() + heal->ParticleCount(), 0);
}

TEST_F(ParticlesHandlerTest, OnlyALostStageSetsTheHouseOnFire) {
    Bus().Fire(records::FinishLevelHandler::FinishSignal{.IsWin = true});
    EXPECT_FALSE(burning->IsPlaying());
    // Comes after the win on purpose: the win has to leave the fire out, and it must not block the
    // loss that follows.
    Bus().Fire(records::FinishLevelHandler::FinishSignal{.IsWin = false});
    EXPECT_TRUE(burning->IsPlaying());
}

TEST_F(ParticlesHandlerTest, TheShieldSitsOnItsTargetAndStopsAfterItsDuration) {
    Bus().Fire(ReviveShieldEffect{.target = Ref<Transform>(&hero->GetTransform()), .duration = 1.0f});
    EXPECT_EQ(shield->GetTransform().Parent(), &hero->GetTransform());
    EXPECT_EQ(shield->GetTransform().Position(), hero->GetTransform().Position() + ParticlesHandler::ShieldOffset);
    EXPECT_TRUE(shield->IsPlaying());
    // Checks just inside and just outside the duration of 1 second: still playing after 0.9,
    // stopped after 1.1.
    Seconds(0.9f);
    EXPECT_TRUE(shield->IsPlaying());
    Seconds(0.2f);
    EXPECT_FALSE(shield->IsPlaying());
    EXPECT_FALSE(handler->ShieldRunning());
    EXPECT_EQ(shield->GetTransform().Parent(), &hero->GetTransform()) << "it stays on the hero, stopped";
}

TEST_F(ParticlesHandlerTest, TheShieldCountsOnlyUnpausedTime) {
    Bus().Fire(ReviveShieldEffect{.target = Ref<Transform>(&hero->GetTransform()), .duration = 1.0f});
    Seconds(0.4f);
    Bus().Fire(Pause{.value = true});
    Seconds(3.0f);
    EXPECT_TRUE(shield->IsPlaying()) << "a pause longer than the whole duration does not use it up";
    // Read from the handler instead of assumed to be 0.4, since the shield's clock advances in
    // ticks and may stand slightly off the time that was stepped.
    const float shownWhilePaused = handler->ShieldShownSeconds();
    EXPECT_LE(shownWhilePaused, 0.6f);
    Bus().Fire(Pause{.value = false});
    // What was left of the second runs after the pause, to within one tick of the shield's clock.
    Seconds(1.0f - shownWhilePaused - ParticlesHandler::ShieldTickSeconds - Frame);
    EXPECT_TRUE(shield->IsPlaying());
    // The previous wait ended one tick and one frame short of the remaining time. Adding two ticks
    // and one frame brings the total to one tick past it, so the shield must have stopped by then
    // whatever the phase of its clock.
    Seconds(2.0f * ParticlesHandler::ShieldTickSeconds + Frame);
    EXPECT_FALSE(shield->IsPlaying());
    EXPECT_NEAR(handler->ShieldShownSeconds(), 1.0f, 1e-4f);
}

TEST_F(ParticlesHandlerTest, ASecondReviveRestartsTheShieldClock) {
    Bus().Fire(ReviveShieldEffect{.target = Ref<Transform>(&hero->GetTransform()), .duration = 1.0f});
    Seconds(0.8f);
    Bus().Fire(ReviveShieldEffect{.target = Ref<Transform>(&hero->GetTransform()), .duration = 1.0f});
    // At this point 1.4 seconds have passed since the first signal but only 0.6 since the second.
    // The next 0.6 bring the second clock to 1.2, past its duration of 1.
    Seconds(0.6f);
    EXPECT_TRUE(shield->IsPlaying()) << "the first clock would have stopped it by now";
    Seconds(0.6f);
    EXPECT_FALSE(shield->IsPlaying());
}

TEST_F(ParticlesHandlerTest, TypeNamesFollowTheValues) {
    // Walks the values from 0 to ClimbZombie, so it relies on the enum having no gaps and on
    // ClimbZombie being last; a type added after it would go unchecked here and in the shipped
    // test below.
    for (int value = 0; value <= static_cast<int>(ParticleType::ClimbZombie); ++value) {
        const auto type = static_cast<ParticleType>(value);
        EXPECT_EQ(ParticlesHandler::TypeFromName(ParticlesHandler::NameOf(type)), type) << value;
    }
    EXPECT_EQ(ParticlesHandler::NameOf(ParticleType::EnemyDeath), "EnemyDeath");
    EXPECT_EQ(ParticlesHandler::TypeFromName("Explosion"), std::nullopt);
}

// The shipped stages: every effect type has an emitter, the one-off effects are set, and a request of
// each type emits. Stage 1 and the quest stage carry the same service.
class ShippedParticlesTest : public ::testing::TestWithParam<int> {};

TEST_P(ShippedParticlesTest, EveryTypeHasAnEffectThatEmitsAndTheHouseBurnsOnALoss) {
    // Static, so the content is loaded once and shared by both stages, while the saves and the
    // launch are new for each. The saves are declared before the launch and therefore outlive it.
    static flowtest::ShippedGame game;
    MemoryPreferenceStore saves;
    flowtest::Launch launch(game.composition.content, saves);
    launch.engine.LoadScene(GetParam());
    launch.Frames(3);
    const GameObject* root = launch.ActiveScene().Find("Particles");
    ASSERT_NE(root, nullptr);
    const ParticlesHandler* service = root->GetComponent<ParticlesHandler>();
    ASSERT_NE(service, nullptr);
    std::vector<const ParticleEmitter*> seen;
    for (int value = 0; value <= static_cast<int>(ParticleType::ClimbZombie); ++value) {
        const auto type = static_cast<ParticleType>(value);
        SCOPED_TRACE(std::string(ParticlesHandler::NameOf(type)));
        ParticleEmitter* effect = service->ReturnParticleByType(type);
        ASSERT_NE(effect, nullptr);
        EXPECT_EQ(std::count(seen.begin(), seen.end(), effect), 0) << "two types share one effect";
        seen.push_back(effect);
        // The count is taken right before the request and compared with the one right after, so
        // particles already in the air do not matter.
        const int before = effect->ParticleCount();
        launch.Bus().Fire(TriggerParticles{.emitPosition = Vec3(1.0f, 0.0f, 1.0f), .particleType = type});
        EXPECT_GE(effect->ParticleCount(), before + ParticlesHandler::ParticlesPerRequest);
    }
    const auto* burning = launch.ActiveScene().Find("Particles/HouseBurning");
    ASSERT_NE(burning, nullptr);
    ASSERT_NE(burning->GetComponent<ParticleEmitter>(), nullptr);
    EXPECT_NE(launch.ActiveScene().Find("Particles/SoldierBuff"), nullptr);
    EXPECT_NE(launch.ActiveScene().Find("Particles/ReviveShield"), nullptr);
    launch.Bus().Fire(records::FinishLevelHandler::FinishSignal{.IsWin = false});
    EXPECT_TRUE(burning->GetComponent<ParticleEmitter>()->IsPlaying());
    // A rate-driven effect needs time to pass before it shows particles, so playing is checked at
    // once and the count only after some frames.
    launch.Frames(30);
    EXPECT_GT(burning->GetComponent<ParticleEmitter>()->ParticleCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Stages, ShippedParticlesTest, ::testing::Values(2, 3),
                         [](const auto& p) { return "BuildIndex" + std::to_string(p.param); });

// Stage 1 hires soldiers through its game controller; an upgrade of the soldiers sparkles on each one,
// one particle from the effect and one from each effect below it.
TEST(ShippedSoldierBuff, EverySoldierOfTheStageGetsTheBuffEffect) {
    static flowtest::ShippedGame game;
    MemoryPreferenceStore saves;
    flowtest::Launch launch(game.composition.content, saves);
    launch.engine.LoadScene(2);
    launch.Frames(3);
    launch.Bus().Fire(
        CreateSoldiers{.count = 3, .type = AIType::Soldier, .instantiatePosition = Vec3(4.0f, 0.0f, 4.0f)});
    launch.Seconds(0.5f);
    const std::vector<Mercenary*> soldiers = launch.ActiveScene().FindObjectsOfType<Mercenary>();
    ASSERT_EQ(soldiers.size(), 3u);
    auto* effect = launch.Object("Particles/SoldierBuff").GetComponent<ParticleEmitter>();
    ASSERT_NE(effect, nullptr);
    // The main effect goes in front of its child emitters, and the counts in before follow the
    // same order, so one index serves both lists.
    std::vector<ParticleEmitter*> effects = effect->ChildEmitters();
    effects.insert(effects.begin(), effect);
    std::vector<int> before;
    for (const ParticleEmitter* e : effects) {
        before.push_back(e->ParticleCount());
    }
    launch.Bus().Fire(BuffEffectSoldiers{});
    for (std::size_t i = 0; i < effects.size(); ++i) {
        // Three soldiers each add SoldierBuffParticles to every emitter. No frame runs between the
        // two counts, so the difference comes from the signal alone.
        EXPECT_EQ(effects[i]->ParticleCount() - before[i], 3 * ParticlesHandler::SoldierBuffParticles) << i;
    }
    for (const Mercenary* soldier : soldiers) {
        const Vec3 at = soldier->GetTransform().Position();
        // A particle may start anywhere within the emitter's radius, so being that close to the
        // soldier counts as on it; the extra 0.001 absorbs float rounding.
        EXPECT_TRUE(
            std::any_of(effect->Particles().begin(), effect->Particles().end(),
                        [&](const auto& p) { return glm::length(p.position - at) <= effect->Radius() + 1e-3f; }))
            << "no sparkle on the soldier at " << at.x << ", " << at.z;
    }
}

} // namespace
} // namespace holdout
