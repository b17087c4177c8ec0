/*
 * Drives two dialogs that open on a bus signal, pause the game and resume it when answered: the
 * rating request and the reward notice. A shared helper builds the stage and starts recording
 * pauses before either dialog is opened. The tests fire the opening signal, wait for the dialog to
 * come up, press a button, and then check the reports, the opened links and the state after
 * closing.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "game/base/signals/BonusSignals.h"
#include "game/base/signals/EconomySignals.h"
#include "game/base/signals/FlowSignals.h"
#include "game/ui/RewardAfterInterView.h"
#include "game/ui/Star.h"
#include "tests/game/ui/ScreenTestSupport.h"

namespace holdout::screentest {
namespace {

const std::string StoreUrl = "https://play.example.com/store/apps/details?id=com.holdoutgame.holdout";

std::string StarPath(int position) {
    return "EndScreens/RateUs/Star" + std::to_string(position);
}

class Dialog {
public:
    Dialog() : content(2), stage(content, 2, saves) {
        pauses = stage.Record<Pause>();
        opens = stage.Record<OpenRateUs>();
    }
    // Reduces the signals to their flags, so one comparison checks both their number and their
    // order.
    std::vector<bool> Pauses() const {
        std::vector<bool> values;
        for (const Pause& p : *pauses) {
            values.push_back(p.value);
        }
        return values;
    }

    // Content and store come before the stage because its constructor takes both.
    ScreensContent content;
    MemoryPreferenceStore saves;
    ScreensStage stage;
    std::shared_ptr<std::vector<Pause>> pauses;
    std::shared_ptr<std::vector<OpenRateUs>> opens;
};

TEST(RateUsViewTest, TheTopStarRatesFiveAndOpensTheStoreOthersRateTheirPositionAndOpenNothing) {
    struct Case {
        int star; // 1-based; 0 presses no thanks instead
        int reported;
        bool opensStore;
    };
    // Only the top star opens the store; a 4 is reported like any lower rating. Declining is
    // reported as 0.
    const Case cases[] = {{5, 5, true}, {1, 1, false}, {3, 3, false}, {4, 4, false}, {0, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.star);
        Dialog dialog;
        ScreensStage& stage = dialog.stage;
        EXPECT_FALSE(stage.Usable("EndScreens/RateUs/NoThanksButton")) << "hidden until the director asks";
        stage.Fire(OpenRateUs{.show = true});
        stage.Seconds(1.1f);
        EXPECT_FALSE(stage.Usable("EndScreens/RateUs/RateButton")) << "nothing to send before a star is picked";

        if (c.star > 0) {
            ASSERT_TRUE(stage.Press(StarPath(c.star)));
            for (int position = 1; position <= 5; ++position) {
                // Picking a star fills it and all those before it: a pick of 3 gives star, star,
                // star, circle, circle.
                EXPECT_EQ(stage.Get<Star>(StarPath(position)).Sprite(), position <= c.star ? "star" : "circle")
                    << position;
            }
            ASSERT_TRUE(stage.Press("EndScreens/RateUs/RateButton"));
        } else {
            ASSERT_TRUE(stage.Press("EndScreens/RateUs/NoThanksButton"));
        }

        EXPECT_EQ(stage.reports, std::vector<std::string>{"rate new_player " + std::to_string(c.reported)});
        EXPECT_EQ(stage.launch.UrlOpener().opened,
                  c.opensStore ? std::vector<std::string>{StoreUrl} : std::vector<std::string>{});
        // The answer is remembered for declining as well as for rating.
        EXPECT_EQ(dialog.saves.GetInt("RateUs"), 1);
        // One pause on opening and one release on answering, with no repeats.
        EXPECT_EQ(dialog.Pauses(), (std::vector<bool>{true, false}));
        // Lets the closing fade finish, since the alpha is expected to be exactly zero afterwards.
        stage.Seconds(1.1f);
        EXPECT_FALSE(stage.Usable("EndScreens/RateUs/NoThanksButton"));
        EXPECT_FLOAT_EQ(stage.Get<CanvasGroup>("EndScreens/RateUs").Alpha(), 0.0f);
    }
}

TEST(RewardAfterInterViewTest, ShowsTheCountPausesAndClaimCloses) {
    Dialog dialog;
    ScreensStage& stage = dialog.stage;
    // Subscribed before the opening signal, so the list holds the test's own signal as well as the
    // one the claim sends.
    const auto shows = stage.Record<ShowRewardAfterInter>();
    EXPECT_FALSE(stage.Usable("EndScreens/RewardAfterInter/ClaimButton"));

    stage.Fire(ShowRewardAfterInter{.count = 15, .show = true});
    stage.Seconds(0.6f);
    EXPECT_EQ(stage.Label("EndScreens/RewardAfterInter/Count"), "x15");
    EXPECT_TRUE(stage.Get<RewardAfterInterView>("EndScreens/RewardAfterInter").IsShown());
    EXPECT_TRUE(stage.Get<Image>("EndScreens/RewardAfterInter").RaycastTarget());
    ASSERT_TRUE(stage.Press("EndScreens/RewardAfterInter/ClaimButton"));

    // Claiming closes the dialog through the signal that opened it, now with show false and a
    // count of 0.
    ASSERT_EQ(shows->size(), 2u);
    EXPECT_EQ(shows->back().count, 0);
    EXPECT_FALSE(shows->back().show);
    EXPECT_EQ(dialog.Pauses(), (std::vector<bool>{true, false}));
    // The button goes dead at once, while the raycast target and the shown state are checked only
    // after the closing time has passed.
    EXPECT_FALSE(stage.Usable("EndScreens/RewardAfterInter/ClaimButton"));
    stage.Seconds(0.6f);
    EXPECT_FALSE(stage.Get<Image>("EndScreens/RewardAfterInter").RaycastTarget());
    EXPECT_FALSE(stage.Get<RewardAfterInterView>("EndScreens/RewardAfterInter").IsShown());
}

} // namespace
} // namespace holdout::screentest
