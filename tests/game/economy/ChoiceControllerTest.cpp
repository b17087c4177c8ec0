/*
 * Checks how the choice panel draws offers, hides spare cards, drops requests it cannot fill and
 * shows the explanation line. The fixture builds a hero and a panel, a request makes the
 * controller draw from its list, and an answer closes the panel so that the next round can begin.
 * The draw varies, so the tests repeat it over many rounds and check rules that must hold in each
 * one. Offers are compared by address, which means the offer objects must stay in place while a
 * panel's list refers to them.
 */
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/game/economy/ChoiceTestSupport.h"

namespace holdout::choicetest {
namespace {

// Compares addresses and not ids or contents, so two offers with equal values still count as
// different.
bool Has(const std::vector<const ChoiceConfig*>& list, const ChoiceConfig* config) {
    return std::find(list.begin(), list.end(), config) != list.end();
}

class ChoiceControllerTest : public ChoiceFixture {
protected:
    // Answers the request on screen the way a taken card does, without the tap.
    void Answer() {
        // Sends the signal alone, without applying an upgrade. Mounts and the offer list stay as
        // they were, so repeated rounds all draw under the same conditions. The frame afterwards
        // lets the panel settle before the next request.
        Bus().Fire(OnChose{.onChoseText = "taken"});
        Frames(1);
    }
};

TEST_F(ChoiceControllerTest, ADrawNeverRepeatsAnOfferAndOffersOnlyWeaponsAFreeMountAccepts) {
    MakeHero({WeaponType::AK47, WeaponType::Uzi});
    // These references are held while more offers are added, so the collection must not move the
    // ones it already has.
    const ChoiceConfig& ak = offers.Weapon(WeaponType::AK47);
    const ChoiceConfig& uzi = offers.Weapon(WeaponType::Uzi);
    const ChoiceConfig& shotgun = offers.Weapon(WeaponType::Shotgun); // no free mount takes it
    const ChoiceConfig& pistol = offers.Weapon(WeaponType::Pistol);   // its mount is full
    offers.Add("speed", UpgradeType::Personal);
    offers.Add("soldiers", UpgradeType::AI);
    MakePanel(offers.All());
    auto pauses = Hear<Pause>();

    std::set<const ChoiceConfig*> everShown;
    // Six offers less the shotgun and the pistol leave four for three cards, so each valid round
    // leaves out exactly one. Forty rounds give each of the four ample chance to appear, and
    // collecting them in a set shows that no fifth offer slipped in.
    for (int round = 0; round < 40; ++round) {
        Request();
        const auto shown = Shown();
        ASSERT_EQ(shown.size(), 3u) << "round " << round;
        // A set drops duplicates, so a size of three proves that the three cards differ.
        EXPECT_EQ(std::set<const ChoiceConfig*>(shown.begin(), shown.end()).size(), 3u) << "round " << round;
        EXPECT_FALSE(Has(shown, &shotgun)) << "round " << round;
        EXPECT_FALSE(Has(shown, &pistol)) << "round " << round;
        everShown.insert(shown.begin(), shown.end());
        Answer();
    }
    EXPECT_EQ(everShown.size(), 4u) << "every eligible offer comes up sooner or later";
    EXPECT_TRUE(everShown.contains(&ak) && everShown.contains(&uzi));
    ASSERT_FALSE(pauses->empty());
    EXPECT_TRUE(pauses->front().value) << "the game waits for the choice";
}

// Whatever the pad said about weapons, the draw asks the hero itself.
TEST_F(ChoiceControllerTest, AHeroWithNoFreeMountIsOfferedNoWeapon) {
    struct Case {
        std::string name;
        std::vector<WeaponType> rightMount;
        bool fillRightMount;
    };
    // Two ways of having no room: the right mount accepts no weapon type at all, or it accepts the
    // AK47 but already holds one.
    for (const Case& c : std::vector<Case>{{"only the pistol's mount", {}, false},
                                           {"the right mount filled by an upgrade", {WeaponType::AK47}, true}}) {
        SCOPED_TRACE(c.name);
        MakeHero(c.rightMount);
        if (c.fillRightMount) {
            Bus().Fire(CreateNewWeapon{.weaponType = WeaponType::AK47});
            Frames(2);
        }
        // Guards the setup. If a mount were still free, a weapon among the cards would be correct
        // and the checks below would mean nothing.
        ASSERT_FALSE(attack->CanEquipNewWeapon());
        offers = {};
        offers.Weapon(WeaponType::AK47);
        offers.Weapon(WeaponType::Pistol);
        // Three offers that are not weapons, enough to fill the three cards without falling back
        // on a weapon.
        offers.Add("speed", UpgradeType::Personal);
        offers.Add("damage", UpgradeType::Personal);
        offers.Add("fire", UpgradeType::Global);
        MakePanel(offers.All());
        for (int round = 0; round < 10; ++round) {
            Request();
            for (const ChoiceConfig* shown : Shown()) {
                EXPECT_NE(shown->upgradeType, UpgradeType::Weapon) << shown->id;
            }
            Answer();
        }
        // The next case builds its own hero and panel, so this pair has to go first, or searches
        // could find the old ones. The roots are held in a local vector, so destroying objects
        // does not disturb the loop. The panel is also gone before `offers` is reset, which would
        // otherwise leave it with pointers to discarded offers.
        const std::vector<Transform*> roots = ActiveScene().Roots();
        for (Transform* root : roots) {
            if (root->GetGameObject().Name() == "Hero" || root->GetGameObject().Name() == "ChoiceCanvas") {
                ActiveScene().Destroy(root->GetGameObject());
            }
        }
        Frames(1);
    }
}

// Fewer distinct offers than cards: the spare cards stay off the panel, and an empty list asks for nothing.
TEST_F(ChoiceControllerTest, AShortListShowsFewerCardsAndAnEmptyOneDropsTheRequest) {
    // The hero has no free mount for the AK47, so the list of three shrinks to two eligible offers
    // and the card at index 2 has nothing to show.
    MakeHero();
    const ChoiceConfig& speed = offers.Add("speed", UpgradeType::Personal);
    const ChoiceConfig& damage = offers.Add("damage", UpgradeType::Personal);
    offers.Weapon(WeaponType::AK47); // not eligible: no free mount
    MakePanel({offers.All()});
    auto pauses = Hear<Pause>();

    Request();
    auto shown = Shown();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_TRUE(Has(shown, &speed) && Has(shown, &damage));
    EXPECT_FALSE(controller->Cards()[2]->GetGameObject().ActiveSelf()) << "the third card is hidden";
    Seconds(0.3f); // the panel fades in
    EXPECT_EQ(CardPoints().size(), 2u);
    Answer();

    // Both removed (as taken buffs are): nothing to offer.
    controller->SetUpgradesList({});
    // Drops the pause recorded for the first request, so that the last check speaks for the second
    // one alone. That request must neither open the panel nor wait in the queue.
    pauses->clear();
    Request();
    EXPECT_FALSE(controller->ChoosingNow());
    EXPECT_EQ(controller->QueuedRequests(), 0);
    EXPECT_TRUE(pauses->empty()) << "the game is not paused behind an empty panel";
}

TEST_F(ChoiceControllerTest, ATakenBuffIsNeverOfferedAgainAndWeaponOffersSurviveAValuelessRemoval) {
    MakeHero({WeaponType::AK47});
    const ChoiceConfig& fire = offers.Add("fire", UpgradeType::Global);
    offers.Add("freeze", UpgradeType::Global);
    offers.Add("speed", UpgradeType::Personal);
    offers.Add("damage", UpgradeType::Personal);
    const ChoiceConfig& ak = offers.Weapon(WeaponType::AK47);
    MakePanel(offers.All());
    // The buff manager's answer to a gained buff: the offer goes off the list.
    auto acquired = Hear<AcquireBuff>();

    // A weapon offer need not carry an upgradeConfig, so matching a null record by plain equality
    // could strip such offers from the list.
    Bus().Fire(RemoveUpgradeFromList{.config = nullptr});
    EXPECT_TRUE(Has(controller->UpgradesList(), &ak)) << "a record without values removes nothing";

    Bus().Fire(HandleUpgrades{.ChoiceConfig = &fire, .HideParticles = true});
    ASSERT_EQ(acquired->size(), 1u);
    // The test passes the acquired buff's config on by hand, in place of the buff manager. Removal
    // goes by that config and not by the offer itself.
    Bus().Fire(RemoveUpgradeFromList{.config = acquired->front().config});
    EXPECT_FALSE(Has(controller->UpgradesList(), &fire));
    for (int round = 0; round < 30; ++round) {
        Request();
        EXPECT_FALSE(Has(Shown(), &fire)) << "round " << round;
        Answer();
    }
}

// Only a request for medium has a fallback, and it goes down to low, never up to high. Requests
// for high or low give null when the list has no offer of that priority.
TEST_F(ChoiceControllerTest, RewardPicksByPriorityWithMediumFallingBackToLow) {
    struct Case {
        std::string name;
        std::vector<UpgradePriority> list;
        UpgradePriority asked;
        std::optional<UpgradePriority> expected;
    };
    using P = UpgradePriority;
    const std::vector<Case> cases = {
        {"medium present", {P::Low, P::Medium, P::High}, P::Medium, P::Medium},
        {"no medium: a low one", {P::Low, P::High, P::Low}, P::Medium, P::Low},
        {"no high: nothing", {P::Low, P::Medium}, P::High, std::nullopt},
        {"no low: nothing", {P::Medium}, P::Low, std::nullopt},
        {"empty list", {}, P::Medium, std::nullopt},
    };
    MakePanel({});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The controller still points at the previous case's offers until SetUpgradesList replaces
        // them, so nothing may be drawn between these two steps.
        offers = {};
        for (std::size_t i = 0; i < c.list.size(); ++i) {
            offers.Add("offer" + std::to_string(i), UpgradeType::Personal, c.list[i]);
        }
        controller->SetUpgradesList(offers.All());
        // Several draws per case, since a list can hold more than one match and a single pick
        // might be right by luck.
        for (int draw = 0; draw < 10; ++draw) {
            const ChoiceConfig* picked = controller->ReturnUpgradeByPriority(c.asked);
            if (!c.expected) {
                EXPECT_EQ(picked, nullptr);
            } else {
                ASSERT_NE(picked, nullptr);
                EXPECT_EQ(picked->UpgradePriority, *c.expected);
            }
        }
    }
}

TEST_F(ChoiceControllerTest, TheExplanationLineShowsForTwoSecondsAndANewerLineRestartsIt) {
    MakePanel({});
    CanvasGroup* line =
        controller->GetGameObject().GetTransform().Find("Explanation")->GetGameObject().GetComponent<CanvasGroup>();
    Text* text = line->GetGameObject().GetComponent<Text>();
    EXPECT_EQ(line->Alpha(), 0.0f);

    Bus().Fire(OnChose{.onChoseText = "Damage +5"});
    Seconds(0.2f);
    EXPECT_EQ(text->GetText(), "Damage +5");
    EXPECT_FLOAT_EQ(line->Alpha(), 1.0f);
    Seconds(1.5f);
    EXPECT_FLOAT_EQ(line->Alpha(), 1.0f) << "still up at 1.7 s";
    // The second line starts at 1.7 s. The check 1.5 s later falls at 3.2 s, well past the first
    // line's two seconds but within the second's own, so a timer left over from the first line
    // would show up here.
    Bus().Fire(OnChose{.onChoseText = "Run faster"});
    Seconds(1.5f);
    EXPECT_EQ(text->GetText(), "Run faster");
    EXPECT_FLOAT_EQ(line->Alpha(), 1.0f) << "the first line's fade-out does not cut the second short";
    // Now 2.3 s after the second line began, which is beyond its two seconds plus the fade.
    Seconds(0.8f);
    EXPECT_FLOAT_EQ(line->Alpha(), 0.0f);
}

} // namespace
} // namespace holdout::choicetest
