/*
 * Lets the autopilot play against real UI panels and checks which buttons and cards it presses.
 * The card test plays whole runs of upgrade choices twice per seed and compares the picks. The
 * screen tests show one modal screen at a time and log the presses, with probabilities of 0 or 1
 * where the answer has to be certain. The autopilot is registered with the engine as an input
 * source, so it acts only while frames are stepped and is removed before it goes out of scope. The
 * last test asks the screen policy directly, without an autopilot.
 */
#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/RandomService.h"
#include "game/autopilot/Autopilot.h"
#include "game/autopilot/ScreenPolicy.h"
#include "tests/engine/ui/UiFixture.h"
#include "tests/game/economy/ChoiceTestSupport.h"

namespace holdout {
namespace {

// One stage corner with the card panel and the scripted player at the controls.
class CardRun : public choicetest::ChoiceFixture {
public:
    // The empty body makes the fixture a concrete class, so the test can create a fresh one for
    // each run. GoogleTest does not call `SetUp` or `TearDown` on an object made this way.
    void TestBody() override {}

    struct Pick {
        std::string offer;
        int card = -1; // position among the cards shown
    };

    // Answers `requests` choices in a row and returns what was taken and where it lay. Each call
    // needs a new `CardRun`, because it builds the hero, the offers and the panel itself.
    std::vector<Pick> Play(std::uint64_t seed, int requests) {
        MakeHero();
        for (const char* id : {"speed", "damage", "range", "heal", "bullets"}) {
            offers.Add(id, UpgradeType::Personal);
        }
        offers.Add("soldiers", UpgradeType::AI);
        MakePanel(offers.All());
        // Reseeded after the scene is built, so random draws during the setup cannot shift the
        // picks.
        engine.GetRandom().Reseed(seed);
        Autopilot pilot(engine, AutopilotSettings{});
        engine.AddInputSource(pilot);
        auto taken = Hear<HandleUpgrades>();
        std::vector<Pick> picks;
        for (int i = 0; i < requests; ++i) {
            Request();
            // Read before time passes, since the autopilot answers within the next two seconds and
            // the cards on show are needed to locate its pick.
            const auto shown = Shown();
            Seconds(2.0f);
            EXPECT_EQ(taken->size(), static_cast<std::size_t>(i + 1)) << "request " << i << " answered once";
            // The expectation above does not stop the function, and a fatal assertion is not
            // allowed in one that returns a value. Leaving the loop keeps `back()` from being
            // called on an empty list.
            if (taken->size() != static_cast<std::size_t>(i + 1)) {
                break;
            }
            const ChoiceConfig* offer = taken->back().ChoiceConfig;
            const auto at = std::find(shown.begin(), shown.end(), offer);
            EXPECT_NE(at, shown.end()) << "the taken offer was one of the cards";
            picks.push_back({offer->id, static_cast<int>(at - shown.begin())});
        }
        EXPECT_FALSE(controller->ChoosingNow());
        EXPECT_EQ(pilot.CardsPicked(), requests);
        EXPECT_EQ(pilot.Taps(), requests) << "one tap per choice";
        engine.RemoveInputSource(pilot);
        return picks;
    }
};

TEST(AutopilotChoices, TheCardPickIsSeededAndAnswersEveryChoice) {
    // Collects the positions of 4 seeds with 3 picks each. Twelve picks at a single position would
    // mean that the choice is not drawn.
    std::set<int> positions;
    for (const std::uint64_t seed : {1u, 2u, 3u, 4u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const auto first = CardRun().Play(seed, 3);
        const auto again = CardRun().Play(seed, 3);
        ASSERT_EQ(first.size(), 3u);
        ASSERT_EQ(again.size(), first.size());
        for (std::size_t i = 0; i < first.size(); ++i) {
            EXPECT_EQ(first[i].offer, again[i].offer) << "pick " << i;
            EXPECT_EQ(first[i].card, again[i].card) << "pick " << i;
            positions.insert(first[i].card);
        }
    }
    EXPECT_GT(positions.size(), 1u) << "the pick is drawn, not always the same card";
}

// The modal screens at their fixed paths, each button logging its presses and doing what its screen
// does: answering a screen closes it; the double-earn button goes away once its ad has answered.
class ScreenButtons : public test::UiFixture {
protected:
    ScreenButtons() {
        GameObject& root = MakeCanvas("EndScreens", 10);
        revive = &Screen(root, "Revive", {"AdButton", "CloseButton"});
        finish = &Screen(root, "Finish", {"DoubleEarnButton", "NextButton"});
        rateUs = &Screen(root, "RateUs", {"NoThanksButton"});
        reward = &Screen(root, "RewardAfterInter", {"ClaimButton"});
    }

    // Builds a hidden screen with its buttons 120 apart, more than their height of 90, so a tap
    // can hit only one. The listener copies the button's name because the list of names is gone by
    // the time of the press, but refers to the screen and the button themselves.
    GameObject& Screen(GameObject& root, const std::string& name, const std::vector<std::string>& buttons) {
        GameObject& screen = MakeBox(name, root, {0.0f, 0.0f}, {540.0f, 960.0f});
        screen.AddComponent<CanvasGroup>();
        float y = 600.0f;
        for (const std::string& button : buttons) {
            Button& b = MakeButton(button, screen, {120.0f, y}, {300.0f, 90.0f});
            b.AddListener([this, button, &screen, &b] {
                pressed.push_back(button);
                if (button == "DoubleEarnButton") {
                    b.GetGameObject().SetActive(false);
                } else {
                    screen.SetActive(false);
                }
            });
            y += 120.0f;
        }
        screen.SetActive(false);
        return screen;
    }

    // The log is returned as it stands, with any presses from earlier runs, so a caller that runs
    // more than once clears it first. The default 3 s are 180 steps, time enough for two presses
    // on the results screen.
    std::vector<std::string> Run(AutopilotSettings settings, GameObject& screen, float seconds = 3.0f) {
        Autopilot pilot(engine, std::move(settings));
        engine.AddInputSource(pilot);
        screen.SetActive(true);
        for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i) {
            Step();
        }
        engine.RemoveInputSource(pilot);
        return pressed;
    }

    GameObject* revive = nullptr;
    GameObject* finish = nullptr;
    GameObject* rateUs = nullptr;
    GameObject* reward = nullptr;
    std::vector<std::string> pressed;
};

TEST_F(ScreenButtons, EachScreenIsAnsweredByItsPolicy) {
    struct Case {
        std::string name;
        float reviveAd;
        float doubleEarn;
        std::string screen;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"revive with the ad", 1.0f, 0.0f, "Revive", {"AdButton"}},
        {"revive declined", 0.0f, 0.0f, "Revive", {"CloseButton"}},
        {"results doubled first, then next", 0.0f, 1.0f, "Finish", {"DoubleEarnButton", "NextButton"}},
        {"results straight to next", 0.0f, 0.0f, "Finish", {"NextButton"}},
        {"rating dismissed", 0.0f, 0.0f, "RateUs", {"NoThanksButton"}},
        {"bonus claimed", 0.0f, 0.0f, "RewardAfterInter", {"ClaimButton"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pressed.clear();
        // A pressed double-earn button stays switched off, and the next results case would start
        // without it. Screens are hidden and their buttons shown again before each case.
        for (GameObject* s : {revive, finish, rateUs, reward}) {
            s->SetActive(false);
            for (Transform* child : s->GetTransform().Children()) {
                child->GetGameObject().SetActive(true);
            }
        }
        AutopilotSettings settings;
        settings.reviveAdProbability = c.reviveAd;
        settings.doubleEarnProbability = c.doubleEarn;
        GameObject* screen = scene.Find("EndScreens/" + c.screen);
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(Run(settings, *screen), c.expected);
    }
}

// The revive offer's close button only becomes usable a few seconds in; a player who declines waits for it.
TEST_F(ScreenButtons, ADeclinedReviveWaitsForTheCloseButton) {
    Button* close = scene.Find("EndScreens/Revive/CloseButton")->GetComponent<Button>();
    // The policy's answer is fixed to the close button by the probability of 0, so for the first
    // 120 steps the autopilot has to wait at the screen without pressing anything.
    close->SetInteractable(false);
    AutopilotSettings settings;
    settings.reviveAdProbability = 0.0f;
    Autopilot pilot(engine, settings);
    engine.AddInputSource(pilot);
    revive->SetActive(true);
    for (int i = 0; i < 120; ++i) {
        Step();
    }
    EXPECT_TRUE(pressed.empty()) << "the ad is not taken instead";
    EXPECT_EQ(pilot.Activity(), "screen");
    close->SetInteractable(true);
    for (int i = 0; i < 60; ++i) {
        Step();
    }
    EXPECT_EQ(pressed, std::vector<std::string>{"CloseButton"});
    engine.RemoveInputSource(pilot);
}

// Each answer is drawn once per appearance, from the seed: the same seed answers the same way.
TEST_F(ScreenButtons, AdAnswersFollowTheSeedOncePerAppearance) {
    AutopilotSettings settings;
    settings.reviveAdProbability = 0.5f;
    // Each call starts with a new random service and a new policy, so equal seeds begin from equal
    // states.
    const auto answers = [&](std::uint64_t seed) {
        RandomService random(seed);
        ScreenPolicy policy(settings);
        std::vector<std::string> presses;
        for (int appearance = 0; appearance < 24; ++appearance) {
            revive->SetActive(true);
            const auto first = policy.Decide(scene, random, 0.0);
            for (int look = 0; look < 5; ++look) {
                EXPECT_EQ(policy.Decide(scene, random, 0.0).press, first.press) << "one answer per appearance";
            }
            presses.push_back(first.press.value_or("none"));
            revive->SetActive(false);
            // A look while the screen is hidden tells the policy that this appearance is over; the
            // next one then gets its own draw.
            policy.Decide(scene, random, 0.0);
        }
        return presses;
    };
    const auto first = answers(7);
    EXPECT_EQ(answers(7), first);
    const auto ads = std::count(first.begin(), first.end(), settings.reviveAdButton);
    const auto closes = std::count(first.begin(), first.end(), settings.reviveCloseButton);
    // The sum of 24 also shows that no appearance was left at "none". With a probability of 0.5,
    // both answers are expected to turn up.
    EXPECT_EQ(ads + closes, 24);
    EXPECT_GT(ads, 0);
    EXPECT_GT(closes, 0);
}

} // namespace
} // namespace holdout
