/*
 * Plays the upgrade card panel with simulated finger input and checks which signals reach the bus
 * and when. Each test starts from the hero, the three-card panel and the four offers made in
 * SetUp, fires a request, lets the panel fade in and then taps or swipes. The recorded signal
 * lists are shared with the bus handlers, so a test reads them in mid-sequence or clears them to
 * separate one phase from the next.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "tests/game/economy/ChoiceTestSupport.h"

namespace holdout::choicetest {
namespace {

class ChoiceTest : public ChoiceFixture {
protected:
    void SetUp() override {
        MakeHero();
        offers.Add("speed", UpgradeType::Personal);
        offers.Add("damage", UpgradeType::Personal);
        offers.Add("range", UpgradeType::Personal);
        offers.Add("soldiers", UpgradeType::AI);
        MakePanel(offers.All());
        // Recording starts after the panel is built, so signals sent while it starts up are not in
        // the lists.
        taken = Hear<HandleUpgrades>();
        pauses = Hear<Pause>();
        freeOffers = Hear<TriggerFreeUpgradeView>();
    }

    // The card whose centre is `point`.
    Choice* CardAt(Vec2 point) {
        for (const Ref<Choice>& card : controller->Cards()) {
            GameObject* hit = Ui().HitTest(point);
            // The hit may be the card's own object or something below it in the hierarchy, and
            // either identifies the card.
            if (hit != nullptr &&
                (hit == &card->GetGameObject() || hit->GetTransform().IsChildOf(card->GetTransform()))) {
                return card.Get();
            }
        }
        return nullptr;
    }

    std::shared_ptr<std::vector<HandleUpgrades>> taken;
    std::shared_ptr<std::vector<Pause>> pauses;
    std::shared_ptr<std::vector<TriggerFreeUpgradeView>> freeOffers;
};

TEST_F(ChoiceTest, ATapTakesTheCardsOfferLocksTheCardsAndResumesOnceTheCardHasSettled) {
    Request();
    Seconds(0.3f); // the panel fades in
    const auto points = CardPoints();
    ASSERT_EQ(points.size(), 3u);
    Choice* card = CardAt(points[1]);
    ASSERT_NE(card, nullptr);
    const ChoiceConfig* offer = card->Config();
    // Drops the pauses heard while the panel opened, so the checks below see only what the choice
    // sends.
    pauses->clear();

    finger.Add([&](Input& input) { input.PointerDown(points[1]); });
    Seconds(0.2f);
    EXPECT_NEAR(card->GetTransform().LocalScale().x, 1.2f, 1e-3f) << "pressed cards lift";
    EXPECT_TRUE(taken->empty()) << "a press alone takes nothing";
    finger.Add([&](Input& input) { input.PointerUp(points[1]); });
    // One frame delivers the release but leaves the card still settling, which is the state the
    // next checks need.
    Frames(1);

    ASSERT_EQ(taken->size(), 1u);
    EXPECT_EQ(taken->front().ChoiceConfig, offer);
    EXPECT_FALSE(taken->front().HideParticles);
    for (const Ref<Choice>& other : controller->Cards()) {
        EXPECT_FALSE(other->CanClick()) << "no second card can be taken";
    }
    EXPECT_FALSE(controller->ChoosingNow());
    EXPECT_TRUE(pauses->empty()) << "the game stays paused while the card settles";
    Seconds(0.4f);
    EXPECT_NEAR(card->GetTransform().LocalScale().x, 1.0f, 1e-3f);
    ASSERT_EQ(pauses->size(), 1u);
    EXPECT_FALSE(pauses->front().value);
    ASSERT_EQ(freeOffers->size(), 1u);
    EXPECT_TRUE(freeOffers->front().show);

    // A second tap on the locked, fading panel does nothing.
    TapAt(points[0]);
    EXPECT_EQ(taken->size(), 1u);
}

TEST_F(ChoiceTest, ReleasingOutsideThePressedCardTakesNothingAndKeepsTheOffers) {
    Request();
    Seconds(0.3f);
    const auto points = CardPoints();
    ASSERT_EQ(points.size(), 3u);
    std::vector<const ChoiceConfig*> before = Shown();
    Choice* card = CardAt(points[0]);
    ASSERT_NE(card, nullptr);

    // The finger stays in the card's column but lifts at y 900, while the cards span y 350 to 600.
    Swipe(points[0], Vec2(points[0].x, 900.0f));
    Seconds(0.3f);
    EXPECT_TRUE(taken->empty());
    EXPECT_TRUE(controller->ChoosingNow());
    EXPECT_EQ(Shown(), before) << "the same offers stay up";
    EXPECT_NEAR(card->GetTransform().LocalScale().x, 1.0f, 1e-3f) << "the card went back";

    // Sliding onto another card and letting go there takes neither.
    Swipe(points[0], points[2]);
    EXPECT_TRUE(taken->empty());

    TapAt(points[2]);
    ASSERT_EQ(taken->size(), 1u);
    // The comparison by index relies on Shown and CardPoints listing the cards in the same order.
    EXPECT_EQ(taken->front().ChoiceConfig, before[2]);
}

// A second paid request while the cards are up comes up as soon as the first card settles, with the
// game kept paused in between; the free-upgrade offer follows the last choice only.
TEST_F(ChoiceTest, ARequestQueuedBehindTheShownCardsIsPresentedAfterTheChoice) {
    Request();
    Request();
    // The request already on screen is counted too: two requests give 2, and the first choice
    // brings it to 1.
    EXPECT_EQ(controller->QueuedRequests(), 2);
    Seconds(0.3f);
    pauses->clear();
    TapAt(CardPoints().at(0));
    Seconds(0.5f);
    EXPECT_TRUE(controller->ChoosingNow()) << "the queued request's cards are up";
    EXPECT_EQ(controller->QueuedRequests(), 1);
    EXPECT_TRUE(freeOffers->empty());
    for (const Pause& pause : *pauses) {
        EXPECT_TRUE(pause.value) << "never resumed between the two choices";
    }

    TapAt(CardPoints().at(1));
    Seconds(0.5f);
    EXPECT_EQ(taken->size(), 2u);
    EXPECT_FALSE(controller->ChoosingNow());
    EXPECT_EQ(controller->QueuedRequests(), 0);
    ASSERT_FALSE(pauses->empty());
    EXPECT_FALSE(pauses->back().value);
    // Two choices yield one offer, because the first choice left a request waiting.
    EXPECT_EQ(freeOffers->size(), 1u);
}

} // namespace
} // namespace holdout::choicetest
