/*
 * Checks how the hero's animator follows stage signals: start, pause and finish. Each test builds
 * a hero, fires signals on the bus and reads the animator's parameters, triggers and state.
 * Movement is animated after the start signal, so tests that need a running animation fire it
 * first.
 */
#include <gtest/gtest.h>

#include "game/base/signals/FlowSignals.h"
#include "game/base/signals/OwnedSignals.h"
#include "tests/game/combat/HeroTestSupport.h"

namespace holdout::herotest {
namespace {

class AnimatorHandlerTest : public HeroFixture {};

TEST_F(AnimatorHandlerTest, TheRunIsAnimatedOnlyFromTheStageStart) {
    HeroParts hero = BuildHero({.moveSpeed = 200.0f});
    Stick({0.0f, 1.0f});
    Frames(5);
    EXPECT_FLOAT_EQ(hero.animator->GetFloat("Forward"), 0.0f);

    Bus().Fire(records::StartMenu::OnStartLevel{});
    Frames(3);
    // Without a target (this hero has no attack handler) "Forward" is the ground speed.
    EXPECT_NEAR(hero.animator->GetFloat("Forward"), 4.0f, 1e-3f);
    EXPECT_FLOAT_EQ(hero.animator->GetFloat("Right"), 0.0f);
    EXPECT_TRUE(hero.animator->IsInState("Run"));

    Stick({0.0f, 0.0f}, false);
    Frames(3);
    EXPECT_FLOAT_EQ(hero.animator->GetFloat("Forward"), 0.0f);
}

TEST_F(AnimatorHandlerTest, APauseFreezesTheAnimation) {
    HeroParts hero = BuildHero();
    Bus().Fire(records::StartMenu::OnStartLevel{});
    // The stage has already started here, so the zero read below comes from the pause and not from
    // a stage that has yet to begin.
    Bus().Fire(Pause{.value = true});
    EXPECT_FALSE(hero.animator->Enabled());
    Stick({0.0f, 1.0f});
    Frames(3);
    EXPECT_FLOAT_EQ(hero.animator->GetFloat("Forward"), 0.0f);
    Bus().Fire(Pause{.value = false});
    EXPECT_TRUE(hero.animator->Enabled());
}

TEST_F(AnimatorHandlerTest, ALossPlaysTheDeathOnceAndAWinNever) {
    HeroParts hero = BuildHero();
    Bus().Fire(records::StartMenu::OnStartLevel{});
    Bus().Fire(records::FinishLevelHandler::FinishSignal{.IsWin = true});
    EXPECT_FALSE(hero.animator->IsTriggerSet("Die"));

    Bus().Fire(records::FinishLevelHandler::FinishSignal{.IsWin = false});
    EXPECT_TRUE(hero.animator->IsTriggerSet("Die"));
    // These frames let the animator consume the trigger and enter the state. Without them the
    // trigger from the first loss would still be set at the last check.
    Frames(2);
    EXPECT_TRUE(hero.animator->IsInState("Die"));

    Bus().Fire(records::FinishLevelHandler::FinishSignal{.IsWin = false});
    EXPECT_FALSE(hero.animator->IsTriggerSet("Die")) << "a second loss does not start the death over";
}

} // namespace
} // namespace holdout::herotest
