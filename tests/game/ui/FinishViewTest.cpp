/*
 * Checks the double earn offer on the results screen and what is finally paid out. A helper brings
 * a first stage to its open results with the ad network in a chosen state, and the tests then
 * press the buttons and read the label, the ad reports and the saved money. The central rule is
 * that the offer goes by whether an ad was available when the screen opened, not when the button
 * is pressed.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "game/base/signals/OwnedSignals.h"
#include "game/meta/MoneySystem.h"
#include "game/monetisation/AdsSystem.h"
#include "game/ui/FinishView.h"
#include "tests/game/ui/ScreenTestSupport.h"

namespace holdout::screentest {
namespace {

using Viewer = AdNetworkSimulation::Viewer;

const std::string DoubleEarn = "EndScreens/Finish/DoubleEarnButton";
const std::string Next = "EndScreens/Finish/NextButton";

// A first stage whose results screen is open, earning `earned` jetons, with the ad network as `fill`
// says when the screen came up.
class OpenResults {
public:
    OpenResults(float fill, int earned) : content(2), stage(content, 2, saves) {
        stage.Ads(fill);
        // The network's first load was started with the shipped settings; let it and a retry end.
        stage.Seconds(3.0f);
        // No points are set, so the money saved at the end comes from the earnings alone.
        stage.Fire(records::FinishLevelHandler::FinishSignal{.IsWin = true, .Data = {"", "1/1", "00:30", "3", earned}});
        // Runs past the delay before the results open, so the screen is up when the constructor
        // returns.
        stage.Seconds(2.1f);
    }
    AdsSystem& Ads() { return stage.Get<AdsSystem>("System"); }
    FinishView& View() { return stage.Get<FinishView>("EndScreens"); }

    // The stage is built from the content and the store, so both must stay declared above it.
    ScreensContent content;
    MemoryPreferenceStore saves;
    ScreensStage stage;
};

TEST(FinishViewTest, DoubleEarnActsOnWhetherAnAdWasThereWhenTheScreenOpened) {
    struct Case {
        const char* name;
        float fillAtOpen;
        Viewer viewer;
        const char* earnedLabel;
        int credited;
        int adsShown;
        std::vector<std::string> reports;
    };
    // Only a fully watched ad doubles the 40 to 80. An ad closed early still counts as shown but
    // leaves 40, and with no ad at open the press just reports not_available.
    const Case cases[] = {
        {"no ad at open, one loaded since",
         0.0f,
         Viewer::Watch,
         "40",
         40,
         0,
         {"ad available rewarded double_earn not_available"}},
        {"watched",
         1.0f,
         Viewer::Watch,
         "80",
         80,
         1,
         {"ad available rewarded double_earn success", "ad started rewarded double_earn start",
          "ad watch rewarded double_earn watched"}},
        {"closed early",
         1.0f,
         Viewer::CloseEarly,
         "40",
         40,
         1,
         {"ad available rewarded double_earn success", "ad started rewarded double_earn start",
          "ad watch rewarded double_earn canceled"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenResults results(c.fillAtOpen, 40);
        ASSERT_EQ(results.Ads().IsAvailableRV(), c.fillAtOpen > 0.0f);
        // The button is greyed when the screen opens without an ad, yet it can still be pressed.
        const Color expectedTint = c.fillAtOpen > 0.0f ? Color{1, 1, 1, 1} : Color{0.8f, 0.8f, 0.8f, 1};
        EXPECT_EQ(results.stage.Get<Button>(DoubleEarn).NormalColor(), expectedTint);

        // Fills the network after the screen has opened. In the first case this is what separates
        // an ad at open from an ad at the press.
        results.stage.Ads(1.0f, c.viewer);
        results.stage.Seconds(2.0f);
        ASSERT_TRUE(results.Ads().IsAvailableRV()) << "an ad is there by the time the player presses";
        const int shownBefore = results.stage.Sdk().AdsShown();
        ASSERT_TRUE(results.stage.Press(DoubleEarn));
        // Leaves time for the ad to end and its outcome to reach the label.
        results.stage.Seconds(4.5f);

        EXPECT_EQ(results.stage.Sdk().AdsShown() - shownBefore, c.adsShown);
        EXPECT_FALSE(results.stage.launch.Object(DoubleEarn).ActiveSelf()) << "the offer is gone either way";
        EXPECT_EQ(results.stage.Label("EndScreens/Finish/Earned"), c.earnedLabel);
        EXPECT_EQ(results.stage.reports, c.reports);

        // Leaving the screen is what pays, so the saved money is read only after this press.
        ASSERT_TRUE(results.stage.Press(Next));
        EXPECT_EQ(results.saves.GetInt("PlayerMoney"), c.credited);
    }
}

TEST(FinishViewTest, NothingEarnedMeansNoDoubleEarnOfferAndNothingCredited) {
    OpenResults results(1.0f, 0);
    EXPECT_FALSE(results.stage.launch.Object(DoubleEarn).ActiveSelf());
    EXPECT_EQ(results.stage.Label("EndScreens/Finish/Earned"), "0");
    ASSERT_TRUE(results.stage.Press(Next));
    EXPECT_EQ(results.saves.GetInt("PlayerMoney"), 0);
    EXPECT_TRUE(results.stage.reports.empty());
}

} // namespace
} // namespace holdout::screentest
