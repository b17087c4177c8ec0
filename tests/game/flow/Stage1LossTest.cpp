/*
 * Plays the first stage up to the fall of its house, once with a rewarded ad to watch and once
 * with none. Begin subscribes to the outcome signals, sets up the simulated ad network and starts
 * the stage, so it has to come before HouseFalls. The tests then let time run and compare the
 * recorded signals.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Behaviour.h"
#include "engine/platform/AdMediationSdkStandIn.h"
#include "game/base/signals/CombatSignals.h"
#include "game/base/signals/FlowSignals.h"
#include "game/base/signals/OwnedSignals.h"
#include "game/combat/PlayerController.h"
#include "tests/game/flow/StageTestSupport.h"

namespace holdout::flowtest {
namespace {

constexpr int FirstStage = 2;
const std::string AdButton = "EndScreens/Revive/AdButton";

// Has no behaviour of its own and only serves as the subscriber for the signal handlers.
class LossProbe final : public Behaviour {};

// The shipped first stage losing its house: one revive offer, then the loss.
class FirstStageLoss : public ::testing::Test {
protected:
    // A `fillRate` of 1 makes an ad available and 0 leaves none. The other network settings are
    // kept, since a copy of the current ones is changed and handed back.
    void Begin(float fillRate) {
        auto& probe = stage.ActiveScene().CreateGameObject("LossProbe").AddComponent<LossProbe>();
        stage.launch.Bus().Sub<records::FinishLevelHandler::FinishSignal>(
            probe, [this](records::FinishLevelHandler::FinishSignal s) { finishes.push_back(s.IsWin); });
        stage.launch.Bus().Sub<TriggerLoseAnalytics>(
            probe, [this](TriggerLoseAnalytics s) { loseReports.push_back(s.result); });
        stage.launch.Bus().Sub<SecondChance>(probe, [this](SecondChance) { ++revives; });
        auto& sdk = *stage.launch.engine.GetSystem<AdMediationSdkStandIn>();
        AdNetworkSimulation network = sdk.Settings().network;
        network.fillRate = fillRate;
        network.loadSeconds = 0.5f;
        network.rewardedSeconds = 3.0f;
        network.viewer = AdNetworkSimulation::Viewer::Watch;
        sdk.SetSimulation(network);
        stage.BuildDefences();
        stage.Start();
        stage.RunFor(2.0f); // the ad loads, when there is one
    }
    void HouseFalls() {
        // One more than the maximum brings the house down whatever health it has left.
        stage.launch.InFrame([&] { stage.TheHouse().TakeDamage(stage.TheHouse().MaxHealth() + 1.0f); });
        stage.RunFor(0.5f); // the offer fades in
    }

    // Comes before `stage`, which is constructed from it.
    ShippedGame game;
    StageLaunch stage{game, FirstStage, 5};
    std::vector<bool> finishes;
    std::vector<std::string> loseReports;
    int revives = 0;
};

TEST_F(FirstStageLoss, AWatchedReviveRestoresTheHouseAndTheSecondFallLosesTheStage) {
    Begin(1.0f);
    GameObject* hero = stage.ActiveScene().FindWithTag("Player");
    ASSERT_NE(hero, nullptr);
    PlayerController& player = *hero->GetComponent<PlayerController>();
    // Halves the hero's health first, or the refill checked after the revive would prove nothing.
    stage.launch.InFrame([&] { player.TakeDamage(player.MaxHealth() * 0.5f); });

    HouseFalls();
    ASSERT_TRUE(stage.launch.Press(AdButton)) << "the revive offer is up";
    stage.RunFor(4.0f); // the rewarded ad plays to its end
    EXPECT_EQ(revives, 1);
    EXPECT_TRUE(finishes.empty()) << "the stage goes on";
    EXPECT_FLOAT_EQ(stage.TheHouse().Health(), stage.TheHouse().MaxHealth()) << "the house stands again";
    EXPECT_FLOAT_EQ(player.Health(), player.MaxHealth()) << "the hero is filled up";

    // No second offer holds up the loss, so the half second inside HouseFalls is enough for it to
    // arrive.
    HouseFalls();
    EXPECT_EQ(finishes, std::vector<bool>{false}) << "the one revive is spent";
    EXPECT_EQ(loseReports, std::vector<std::string>{"lose"});
}

TEST_F(FirstStageLoss, WithoutAnAdTheCountdownRunsOutAndTheStageIsLost) {
    Begin(0.0f);
    HouseFalls();
    stage.launch.Press(AdButton); // pressed, but there is nothing to show
    // With the half second in HouseFalls this is 3.5 seconds after the fall, and the next wait
    // makes it 7.5, so the countdown has to end between the two.
    stage.RunFor(3.0f);
    EXPECT_TRUE(finishes.empty()) << "the countdown still runs";
    stage.RunFor(4.0f);
    EXPECT_EQ(revives, 0);
    EXPECT_EQ(finishes, std::vector<bool>{false});
    EXPECT_EQ(loseReports, std::vector<std::string>{"lose"});
}

} // namespace
} // namespace holdout::flowtest
