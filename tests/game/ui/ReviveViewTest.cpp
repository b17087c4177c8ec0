/*
 * Follows the offer made when the player falls: a countdown, a rewarded ad that revives, and a
 * close button that gives up. A helper starts a first stage, settles its ad network and records
 * the signals the offer sends. The tests then trigger a fall, let time pass or press a button, and
 * check whether the stage was lost, resumed or revived. Several wait well past the countdown to
 * prove that a stage is lost once at most, and that only one offer is made per stage.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/CanvasGroup.h"
#include "game/base/signals/CombatSignals.h"
#include "game/base/signals/FlowSignals.h"
#include "game/flow/WavesHandler.h"
#include "game/ui/FinishLevelHandler.h"
#include "game/ui/ReviveView.h"
#include "tests/game/ui/ScreenTestSupport.h"

namespace holdout::screentest {
namespace {

using FinishSignal = FinishLevelHandler::FinishSignal;
using Viewer = AdNetworkSimulation::Viewer;

const std::string AdButton = "EndScreens/Revive/AdButton";
const std::string CloseButton = "EndScreens/Revive/CloseButton";

// A first stage in play, its ad network as `fill` says, and everything the offer fires recorded.
class Fall {
public:
    // The ad network gets three seconds to settle before recording starts, so the lists hold only
    // what follows.
    explicit Fall(float fill, Viewer viewer = Viewer::Watch, float rewardedSeconds = 3.0f)
        : content(2), stage(content, 2, saves) {
        stage.Ads(fill, viewer, rewardedSeconds);
        stage.Seconds(3.0f);
        losses = stage.Record<FinishSignal>();
        loseReports = stage.Record<TriggerLoseAnalytics>();
        pauses = stage.Record<Pause>();
        revives = stage.Record<SecondChance>();
        boosts = stage.Record<BoostPlayerWhenRevive>();
    }
    // Sends only the signal that asks for the offer; no damage is dealt to anything.
    void Falls() { stage.Fire(ActivateRevievCanvas{}); }
    std::vector<bool> Pauses() const {
        std::vector<bool> values;
        for (const Pause& p : *pauses) {
            values.push_back(p.value);
        }
        return values;
    }
    std::vector<std::string> LoseResults() const {
        std::vector<std::string> results;
        for (const TriggerLoseAnalytics& r : *loseReports) {
            results.push_back(r.result);
        }
        return results;
    }
    ReviveView& Offer() { return stage.Get<ReviveView>("EndScreens/Revive"); }
    FinishLevelHandler& Handler() { return stage.Get<FinishLevelHandler>("EndScreens"); }

    // Declared in the order the stage needs: its constructor takes the content and the store.
    ScreensContent content;
    MemoryPreferenceStore saves;
    ScreensStage stage;
    std::shared_ptr<std::vector<FinishSignal>> losses;
    std::shared_ptr<std::vector<TriggerLoseAnalytics>> loseReports;
    std::shared_ptr<std::vector<Pause>> pauses;
    std::shared_ptr<std::vector<SecondChance>> revives;
    std::shared_ptr<std::vector<BoostPlayerWhenRevive>> boosts;
};

TEST(ReviveViewTest, TheCountdownShowsEverySecondDownToOneThenLosesTheStage) {
    Fall fall(0.0f);
    fall.Falls();
    fall.Falls(); // the house and the hero in the same moment: one offer answers both
    std::vector<std::string> shown;
    // Seven seconds at sixty frames a second, long enough for the count from 5 to run out and the
    // loss to follow.
    for (int frame = 0; frame < 60 * 7; ++frame) {
        fall.stage.Frames(1);
        const std::string label = fall.stage.Label("EndScreens/Revive/Counter");
        // Stepping frame by frame and keeping a label only when it changes turns 5, 5, 5, 4 into
        // 5, 4. Labels left over after the countdown stops are not collected.
        if (fall.Offer().CountdownRunning() && (shown.empty() || shown.back() != label)) {
            shown.push_back(label);
        }
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"5", "4", "3", "2", "1"}));
    ASSERT_EQ(fall.losses->size(), 1u);
    const FinishSignal& lost = fall.losses->front();
    EXPECT_FALSE(lost.IsWin);
    EXPECT_EQ(lost.AmountOfPoints, 0);
    // The loss carries the wave progress held by the waves handler, so the results can show how
    // far the player got.
    EXPECT_EQ(lost.Data.waves, fall.stage.Get<WavesHandler>("System").ReturnFinishData().waves);
    EXPECT_EQ(fall.LoseResults(), std::vector<std::string>{"lose"});
    // Two falls were fired, yet there is a single pause and a single release.
    EXPECT_EQ(fall.Pauses(), (std::vector<bool>{true, false}));
    EXPECT_TRUE(fall.Offer().UsedLastChance());
    EXPECT_TRUE(fall.Handler().WasCalled());
    EXPECT_FALSE(fall.stage.Usable(AdButton));
}

// A press without an ad neither closes the offer nor stops the clock. At 0.5 + 3.0 = 3.5 seconds
// the stage is still undecided; at 6.0 the count of five has run out and it is lost.
TEST(ReviveViewTest, WithoutAnAdThePressIsReportedAndTheCountdownStillLosesTheStage) {
    Fall fall(0.0f);
    fall.Falls();
    fall.stage.Seconds(0.5f);
    ASSERT_TRUE(fall.stage.Press(AdButton));
    EXPECT_EQ(fall.stage.reports, std::vector<std::string>{"ad available rewarded revive not_available"});
    fall.stage.Seconds(3.0f);
    EXPECT_TRUE(fall.losses->empty()) << "the countdown is still running";
    fall.stage.Seconds(2.5f);
    EXPECT_EQ(fall.losses->size(), 1u);
    EXPECT_EQ(fall.LoseResults(), std::vector<std::string>{"lose"});
    EXPECT_EQ(fall.stage.Sdk().AdsShown(), 0);
    EXPECT_TRUE(fall.revives->empty());
}

// Taking the ad uses up the offer whether it is watched or closed early. Only a watched ad revives
// and boosts, but in both cases the game resumes, and the next fall loses the stage at once.
TEST(ReviveViewTest, AnAnsweredAdClosesTheOfferAndTheNextFallLosesTheStage) {
    struct Case {
        const char* name;
        Viewer viewer;
        bool revived;
        const char* outcome;
    };
    // The ad runs longer than the countdown: the player who took the offer is not timed out behind it.
    const Case cases[] = {{"watched", Viewer::Watch, true, "watched"},
                          {"closed early", Viewer::CloseEarly, false, "canceled"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Fifteen seconds of ad against a five second countdown. The 17 seconds waited below cover
        // both, so a countdown still running behind the ad would show up as a loss.
        Fall fall(1.0f, c.viewer, 15.0f);
        fall.Falls();
        fall.stage.Seconds(0.5f);
        ASSERT_TRUE(fall.stage.Press(AdButton));
        fall.stage.Seconds(17.0f);

        EXPECT_TRUE(fall.losses->empty()) << "the stage goes on";
        EXPECT_FALSE(fall.Handler().WasCalled());
        EXPECT_EQ(fall.revives->size(), c.revived ? 1u : 0u);
        // Stops the test on a mismatch, because the boost is read from the front of the list next.
        ASSERT_EQ(fall.boosts->size(), c.revived ? 1u : 0u);
        if (c.revived) {
            EXPECT_FLOAT_EQ(fall.boosts->front().BoostProcent, 0.5f);
        }
        EXPECT_EQ(fall.Pauses(), (std::vector<bool>{true, false}));
        EXPECT_EQ(fall.stage.reports,
                  (std::vector<std::string>{"ad available rewarded revive success", "ad started rewarded revive start",
                                            std::string("ad watch rewarded revive ") + c.outcome}));
        const CanvasGroup& group = fall.stage.Get<CanvasGroup>("EndScreens/Revive");
        // An offer that is only transparent could still catch clicks meant for the game, so input
        // is checked apart from the alpha.
        EXPECT_FALSE(group.Interactable());
        EXPECT_FALSE(group.BlocksRaycasts());
        EXPECT_FLOAT_EQ(group.Alpha(), 0.0f);

        fall.Falls();
        // No time passes after the second fall, so the loss comes straight away and not through
        // another countdown.
        ASSERT_EQ(fall.losses->size(), 1u) << "the one revive is spent";
        EXPECT_FALSE(fall.losses->front().IsWin);
        EXPECT_EQ(fall.LoseResults(), std::vector<std::string>{"lose"});
        EXPECT_EQ(fall.Pauses().size(), 2u) << "no second offer";
    }
}

// The button is dead at 0.5 and 2.75 seconds and works at 3.5, still inside the five second
// countdown, so the loss recorded here comes from the press.
TEST(ReviveViewTest, TheCloseButtonComesAliveAfterItsLabelFadesInAndGivesUp) {
    Fall fall(1.0f);
    fall.Falls();
    fall.stage.Seconds(0.5f);
    EXPECT_TRUE(fall.stage.Usable(AdButton));
    EXPECT_FALSE(fall.stage.Usable(CloseButton));
    fall.stage.Seconds(2.25f);
    EXPECT_FALSE(fall.stage.Usable(CloseButton)) << "its label is still fading in";
    fall.stage.Seconds(0.75f);
    ASSERT_TRUE(fall.stage.Press(CloseButton));
    EXPECT_EQ(fall.losses->size(), 1u);
    EXPECT_EQ(fall.LoseResults(), std::vector<std::string>{"lose"});
    EXPECT_EQ(fall.Pauses(), (std::vector<bool>{true, false}));
    EXPECT_FALSE(fall.Offer().CountdownRunning());
    // Goes on to 9.5 seconds after the fall, well beyond the point where the countdown would have
    // ended the stage.
    fall.stage.Seconds(6.0f);
    EXPECT_EQ(fall.losses->size(), 1u) << "the stopped countdown never ends the stage a second time";
    EXPECT_TRUE(fall.stage.reports.empty());
}

TEST(ReviveViewTest, AFallAfterTheStageEndedIsIgnored) {
    Fall fall(1.0f);
    fall.stage.Fire(FinishSignal{.IsWin = true});
    // The recorder also caught the win fired by the test itself. Clearing it means anything found
    // later came from the fall.
    fall.losses->clear();
    fall.Falls();
    fall.stage.Seconds(1.0f);
    EXPECT_TRUE(fall.losses->empty());
    EXPECT_TRUE(fall.Pauses().empty());
    EXPECT_FALSE(fall.Offer().IsOpen());
}

} // namespace
} // namespace holdout::screentest
