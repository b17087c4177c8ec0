#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <stdexcept>
#include <vector>

#include "app/GameComposition.h"
#include "engine/content/ContentError.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "framework/di/MonoDI.h"
#include "game/allies/Mercenary.h"
#include "game/allies/MercenaryAttack.h"
#include "game/base/signals/AllySignals.h"
#include "game/base/signals/FlowSignals.h"
#include "game/combat/Weapon.h"
#include "game/flow/GameController.h"

namespace holdout {
namespace {

constexpr float Frame = 1.0f / 30.0f;

// Stage 1 as shipped: its game controller knows the soldier template, and the soldiers it hires walk to
// the house they defend and take up their spots there.
TEST(MercenaryStage1, HiredSoldiersArmAndTakeUpSpotsAroundTheHouse) {
    GameComposition game;
    const auto errors = game.LoadContent(ResolveContentFolder({}));
    ASSERT_TRUE(errors.empty()) << FormatContentErrors(errors);
    Engine engine(EngineConfig{.seed = 3});
    engine.SetPreferences(std::make_unique<MemoryPreferenceStore>());
    AddStandardSystems(engine, game.settings);
    engine.SetSceneSource(game.content);
    engine.LoadScene(2);
    for (int i = 0; i < 5; ++i) {
        engine.Step(Frame);
    }
    Scene& stage = engine.GetActiveScene();
    SignalBus& bus = MonoDI::Instance(stage)->GetSignalBus();
    // The player has tapped the start overlay: the stage runs.
    bus.Fire(Pause{.value = false});
    // Where the hire pad stands.
    bus.Fire(CreateSoldiers{.count = 2, .type = AIType::Soldier, .instantiatePosition = Vec3(-5.0f, 0.0f, -6.0f)});
    engine.Step(Frame);
    engine.Step(Frame);
    const std::vector<Mercenary*> soldiers = stage.FindObjectsOfType<Mercenary>();
    ASSERT_EQ(soldiers.size(), 2u);
    for (const Mercenary* soldier : soldiers) {
        EXPECT_TRUE(soldier->IsArmed());
        ASSERT_NE(soldier->GetWeapon(), nullptr);
        EXPECT_GT(soldier->GetWeapon()->Damage(), 0);
    }
    const Transform* house = stage.FindObjectOfType<GameController>()->ReturnCurrentStageInfo().TargetPos.Get();
    ASSERT_NE(house, nullptr);
    const auto holding = [&] {
        for (const Mercenary* soldier : soldiers) {
            if (dynamic_cast<MercenaryAttack*>(soldier->CurrentState()) == nullptr) {
                return false;
            }
        }
        return true;
    };
    for (int i = 0; i < static_cast<int>(20.0f / Frame) && !holding(); ++i) {
        engine.Step(Frame);
    }
    ASSERT_TRUE(holding());
    for (const Mercenary* soldier : soldiers) {
        const Vec3 offset = soldier->Position() - house->Position();
        // A spot inside the house ends as near as the navmesh lets the soldier get.
        EXPECT_LE(std::abs(offset.x), 0.5f * Mercenary::PatrolRange + 2.0f);
        EXPECT_LE(std::abs(offset.z), Mercenary::PatrolRange + 2.0f);
    }
}

} // namespace
} // namespace holdout
