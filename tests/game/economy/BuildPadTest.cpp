/*
 * Checks the pads on which the hero pays with units from his backpack until a price is met, which
 * then asks for an ally, opens a choice of cards or runs a list of scene calls. Each test builds a
 * small scene from JSON text with a hero and one pad, lets simulated time pass, and reads the
 * outcome from the pad's label and bar, the backpack's count and the signals heard on the bus. The
 * hero starts away from the pad, and his backpack must be allowed to spend before anything is
 * paid. Restoring a saved record sets a pad's level and progress without buying.
 */
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/visual/WorldBar.h"
#include "engine/visual/WorldLabel.h"
#include "game/base/signals/FlowSignals.h"
#include "game/combat/AttackHandler.h"
#include "game/combat/ShootingModule.h"
#include "game/economy/ResourceTaker.h"
#include "game/economy/ResourceTakerWithAction.h"
#include "tests/game/economy/EconomyTestSupport.h"

namespace holdout::economytest {
namespace {

// Well outside the pad's trigger box, which is 2.5 wide around the origin and so ends at x = 1.25.
const Vec3 OffPad(20.0f, 0.0f, 0.0f);
const Vec3 OnPad(0.0f, 0.0f, 0.0f);

// A pad at the origin with its bar and label; `component` is the taker with its fields.
std::string Pad(const std::string& component) {
    // The given component is pasted in as a further JSON object after the collider. A taker refers
    // to the children by the ids "bar" and "label", so changing an id here means changing the
    // taker's fields as well.
    return R"({"id": "pad", "name": "Pad", "components": [
        {"type": "BoxCollider", "fields": {"center": [0, 0.5, 0], "size": [2.5, 1, 2.5], "isTrigger": true}},
        )" +
           component + R"(], "children": [
        {"id": "bar", "name": "Bar", "components": [{"type": "WorldBar", "fields": {"fill": 0}}]},
        {"id": "label", "name": "Label", "components": [{"type": "WorldLabel"}]}]})";
}

// The step is added to the price after each purchase, so a price of 10 with a step of 5 asks for
// 10, then 15, then 20. The ally type is written for power-up pads too.
std::string Taker(bool powerUp, int price, int step, const std::string& aiType = "Soldier") {
    return Pad(R"({"type": "ResourceTaker", "fields": {"_isPowerUp": )" + std::string(powerUp ? "true" : "false") +
               R"(, "_aiType": ")" + aiType + R"(", "_initialPrice": )" + std::to_string(price) +
               R"(, "_additionalPrice": )" + std::to_string(step) +
               R"(, "_resourceCount": "label", "_fillImage": "bar"}})");
}

// Records what the pads ask for.
struct Heard {
    std::vector<ShowChoiceUI> choices;
    std::vector<CreateSoldiers> soldiers;
};

struct PadStage : EconomyStage {
    explicit PadStage(const std::string& pad, const std::string& hero = Hero("[20, 0, 0]"))
        : EconomyStage(hero + ", " + pad), heard(std::make_shared<Heard>()) {
        // Opens the spending gate; while it is closed a pad takes nothing, even with the hero
        // standing on it.
        Backpack().CanSpend(true);
        auto& listener = stage.GetScene().CreateGameObject("Ears").AddComponent<stagetest::Listener>();
        // The lambdas share ownership of the record because the heard member is destroyed before
        // the EconomyStage base that holds the stage and its bus.
        auto record = heard;
        stage.Launch().Bus().Sub<ShowChoiceUI>(listener, [record](ShowChoiceUI s) { record->choices.push_back(s); });
        stage.Launch().Bus().Sub<CreateSoldiers>(listener,
                                                 [record](CreateSoldiers s) { record->soldiers.push_back(s); });
    }
    // Inside this struct the name hides the free function that writes the taker's JSON.
    ResourceTaker& Taker() { return stage.Get<ResourceTaker>("Pad"); }
    std::string Label() { return stage.GetScene().Find("Pad/Label")->GetComponent<WorldLabel>()->GetText(); }
    float Fill() { return stage.GetScene().Find("Pad/Bar")->GetComponent<WorldBar>()->BarFill(); }
    // Long enough for any payout here to run dry.
    void StandOnPad(float seconds = 3.0f) {
        MoveHero(OnPad);
        Seconds(seconds);
    }
    void StepOff() {
        MoveHero(OffPad);
        // Lets the trigger notice that the hero has left, so that his next step onto the pad
        // counts as a new entry.
        Frames(3);
    }

    std::shared_ptr<Heard> heard;
};

TEST(ResourceTakerPad, AfterTheTenthUnitThePriceRisesByTheStepAndPayingGoesOn) {
    PadStage s(Taker(false, 10, 5));
    EXPECT_EQ(s.Label(), "0/10");
    s.Backpack().AddResource(12);
    s.StandOnPad();
    ASSERT_EQ(s.heard->soldiers.size(), 1u) << "one ally for one purchase";
    EXPECT_EQ(s.heard->soldiers[0].count, 1);
    EXPECT_EQ(s.heard->soldiers[0].type, AIType::Soldier);
    EXPECT_EQ(s.heard->soldiers[0].instantiatePosition, OnPad);
    EXPECT_EQ(s.Label(), "2/15") << "the two left over went on toward the next price";
    EXPECT_NEAR(s.Fill(), 2.0f / 15.0f, 1e-5f);
    EXPECT_EQ(s.Backpack().ResourceCount(), 0);
    // Twelve units paid against a price of 10 make one purchase; the remaining two are short of
    // 15, so the level stays at one.
    EXPECT_EQ(s.Taker().UpgradesCount(), 1);
    // LastSpendCount is the progress toward the current price, 2 here, and not the 12 units paid
    // in total.
    EXPECT_EQ(s.Taker().ReturnData(),
              (UpgradePanelData{.IsPowerUp = false, .Type = AIType::Soldier, .UpgradesCount = 1, .LastSpendCount = 2}));
}

// A purchase moves the label on to the next price at once, so 10/10 does not stay on show. The
// one-shot pad further down differs and keeps its full label.
TEST(ResourceTakerPad, ExactlyThePriceShowsZeroOverTheNextPrice) {
    PadStage s(Taker(false, 10, 5));
    s.Backpack().AddResource(10);
    s.StandOnPad();
    EXPECT_EQ(s.Label(), "0/15");
    EXPECT_EQ(s.heard->soldiers.size(), 1u);
}

// Progress belongs to the pad, not to the visit: the seven units paid are neither given back nor
// forgotten when the hero walks away.
TEST(ResourceTakerPad, LeavingKeepsWhatWasPaidAndComingBackContinuesFromIt) {
    PadStage s(Taker(false, 10, 5));
    s.Backpack().AddResource(7);
    s.StandOnPad();
    EXPECT_EQ(s.Label(), "7/10");
    s.StepOff();
    EXPECT_EQ(s.Label(), "7/10");
    s.Backpack().AddResource(4);
    s.StandOnPad();
    EXPECT_EQ(s.Label(), "1/15") << "three more finished the price, the fourth went on";
    EXPECT_EQ(s.heard->soldiers.size(), 1u);
}

TEST(ResourceTakerPad, AnEmptyBackpackStopsThePayoutUntilTheHeroStepsOffAndOn) {
    PadStage s(Taker(false, 10, 5));
    s.StandOnPad(0.5f);
    EXPECT_FALSE(s.Backpack().IsSpending()) << "ended at once with nothing to pay";
    s.Backpack().AddResource(3);
    // A payout begins when the hero enters the trigger, and this one has already ended for lack of
    // units. What he gains while standing there waits for his next entry.
    s.Seconds(1.0f);
    EXPECT_EQ(s.Label(), "0/10") << "collecting while on the pad does not restart the payout";
    EXPECT_EQ(s.Backpack().ResourceCount(), 3);
    s.StepOff();
    s.StandOnPad();
    EXPECT_EQ(s.Label(), "3/10");
    EXPECT_EQ(s.Backpack().ResourceCount(), 0);
}

// Unlike an empty backpack, a closed gate or a pause only holds the payout up: the hero stays on
// the pad throughout, and paying starts as soon as both conditions allow it.
TEST(ResourceTakerPad, PaysOnlyWhileTheGateIsOpenAndTheGameRuns) {
    PadStage s(Taker(false, 10, 5));
    s.Backpack().AddResource(4);
    s.Backpack().CanSpend(false);
    s.StandOnPad(1.0f);
    EXPECT_EQ(s.Backpack().ResourceCount(), 4) << "the hero is running";
    // Paused before the gate is opened, so there is no frame in which both conditions would let a
    // unit go.
    s.stage.Fire(Pause{.value = true});
    s.Backpack().CanSpend(true);
    s.Seconds(1.0f);
    EXPECT_EQ(s.Backpack().ResourceCount(), 4) << "paused";
    s.stage.Fire(Pause{.value = false});
    s.Seconds(2.0f);
    EXPECT_EQ(s.Backpack().ResourceCount(), 0);
    EXPECT_EQ(s.Label(), "4/10");
}

TEST(ResourceTakerPad, APaidUnitArcsToThePadAndDoesNotComeBack) {
    PadStage s(Taker(false, 10, 5));
    s.Backpack().AddResource(1);
    s.MoveHero(OnPad);
    // Three frames instead of StandOnPad, whose three seconds would let the unit land before it
    // could be seen in flight.
    s.Frames(3);
    // The unit leaves the count when it takes off, not when it lands.
    ASSERT_EQ(s.Backpack().ResourceCount(), 0);
    std::vector<Resource*> flying = s.ActiveResources();
    ASSERT_EQ(flying.size(), 1u);
    EXPECT_TRUE(flying[0]->Catched()) << "the hero cannot pick up his own payment";
    s.Seconds(1.0f);
    EXPECT_TRUE(s.ActiveResources().empty()) << "landed and parked";
    EXPECT_EQ(s.Backpack().ResourceCount(), 0);
}

// A hero built in code with an attack handler over one mount, taken or free.
ResourcesController& ArmedHero(Scene& scene, bool mountTaken) {
    // The hero and his mount are held under construction until FinishConstruction, so the mount's
    // settings and the handler's list of modules are in place before the components start.
    GameObject& hero = scene.CreateUnderConstruction("Armed", nullptr);
    hero.GetTransform().SetPosition(OffPad);
    // Kinematic, so that forces do not move him and he stays where SetPosition puts him.
    hero.AddComponent<RigidBody>().SetKinematic(true);
    auto& capsule = hero.AddComponent<CapsuleCollider>();
    // A centre at 0.9 with a height of 1.8 puts the capsule's foot at y = 0, so it overlaps the
    // pad's box, which reaches from y = 0 to 1.
    capsule.SetCenter(Vec3(0.0f, 0.9f, 0.0f));
    capsule.SetRadius(0.4f);
    capsule.SetHeight(1.8f);
    auto& backpack = hero.AddComponent<ResourcesController>();
    GameObject& mountObject = scene.CreateUnderConstruction("Mount", &hero.GetTransform());
    auto& mount = mountObject.AddComponent<ShootingModule>();
    // An unlocked mount is one already in use: with the flag set, the offer comes without weapons.
    mount.SetIsUnlocked(mountTaken);
    mount.SetCheckRadius(5.0f);
    mount.SetCheckDelay(1.0f);
    mount.SetWeaponPosition(&mountObject.GetTransform());
    hero.AddComponent<AttackHandler>().SetShootingModules({Ref<ShootingModule>(&mount)});
    scene.FinishConstruction({&hero});
    // This is a second backpack beside the stage's own, so its gate has to be opened separately.
    backpack.CanSpend(true);
    return backpack;
}

TEST(ResourceTakerPowerUp, OffersWeaponsOnlyWhenTheHeroCanMountAnother) {
    struct Case {
        const char* name;
        bool armed;
        bool mountTaken;
        bool includeWeapons;
    };
    const Case cases[] = {{"FreeMount", true, false, true},
                          {"EveryMountTaken", true, true, false},
                          {"NoAttackHandler", false, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PadStage s(Taker(true, 3, 2));
        // The stage's own hero has no attack handler and serves as the third case. In the other
        // two the armed hero is added to the scene and does the paying.
        ResourcesController& backpack = c.armed ? ArmedHero(s.stage.GetScene(), c.mountTaken) : s.Backpack();
        backpack.AddResource(3);
        // Moves the owner of whichever backpack was chosen, so the same lines serve all three
        // cases.
        backpack.GetTransform().SetPosition(OnPad);
        s.Seconds(3.0f);
        ASSERT_EQ(s.heard->choices.size(), 1u);
        EXPECT_TRUE(s.heard->choices[0].value);
        EXPECT_EQ(s.heard->choices[0].includeWeapons, c.includeWeapons);
        EXPECT_TRUE(s.heard->soldiers.empty());
        // The price of 3 was paid in full, so the next one is 3 + 2 with nothing toward it yet.
        EXPECT_EQ(s.Label(), "0/5");
        EXPECT_EQ(s.Taker().ReturnData().IsPowerUp, true);
    }
}

// Which records a pad accepts depends on the pad: a power-up pad takes any power-up record
// whatever its ally type, while a hire pad goes by the ally type alone, even if the record is
// marked as a power-up.
TEST(ResourceTakerRestore, ASavedRecordRestoresTheLevelAndProgressOfPadsOfItsKind) {
    struct Case {
        const char* name;
        bool padPowerUp;
        const char* padType;
        UpdateResourceTakerData record;
        const char* label;
        int upgrades;
    };
    // The price is rebuilt from the level: two upgrades give 10 + 2 * 5 = 20. In the last case 12
    // paid against 10 completes one level, and the two units over are not carried on, so the label
    // reads 0/15.
    const Case cases[] = {
        {"HirePad",
         false,
         "Soldier",
         {.IsPowerUp = false, .AIType = AIType::Soldier, .CurrentSpendCount = 3, .UpgradeCount = 2},
         "3/20",
         2},
        {"PowerUpPad",
         true,
         "Soldier",
         {.IsPowerUp = true, .AIType = AIType::Doctor, .CurrentSpendCount = 3, .UpgradeCount = 2},
         "3/20",
         2},
        {"PowerUpRecordOnHirePadOfItsType",
         false,
         "Doctor",
         {.IsPowerUp = true, .AIType = AIType::Doctor, .CurrentSpendCount = 1, .UpgradeCount = 1},
         "1/15",
         1},
        {"OtherAllyKind",
         false,
         "Bomber",
         {.IsPowerUp = false, .AIType = AIType::Soldier, .CurrentSpendCount = 3, .UpgradeCount = 2},
         "0/10",
         0},
        {"HireRecordOnPowerUpPad",
         true,
         "Soldier",
         {.IsPowerUp = false, .AIType = AIType::Soldier, .CurrentSpendCount = 3, .UpgradeCount = 2},
         "0/10",
         0},
        {"PaidPastThePrice",
         false,
         "Soldier",
         {.IsPowerUp = false, .AIType = AIType::Soldier, .CurrentSpendCount = 12, .UpgradeCount = 0},
         "0/15",
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PadStage s(Taker(c.padPowerUp, 10, 5, c.padType));
        s.stage.Fire(c.record);
        EXPECT_EQ(s.Label(), c.label);
        EXPECT_EQ(s.Taker().UpgradesCount(), c.upgrades);
        EXPECT_TRUE(s.heard->soldiers.empty() && s.heard->choices.empty()) << "restoring buys nothing";
    }
}

TEST(ResourceTakerWithActionPad, RunsItsActionsOnceAndLeavesTheRestInTheBackpack) {
    PadStage s(Pad(R"({"type": "ResourceTakerWithAction", "fields": {"_initialPrice": 5,
        "_resourceCount": "label", "_fillImage": "bar"}})"));
    auto& pad = s.stage.Get<ResourceTakerWithAction>("Pad");
    // Two calls, counted in the order they run.
    auto runs = std::make_shared<std::vector<int>>();
    // The calls below keep the addresses of both operations, so these must stay alive for as long
    // as the pad may run them.
    OperationInfo first{.name = "First",
                        .takes = OperationInfo::Takes::Nothing,
                        .invoke = [runs](Component&, const OperationArgument&) { runs->push_back(1); }};
    OperationInfo second{.name = "Second",
                         .takes = OperationInfo::Takes::Nothing,
                         .invoke = [runs](Component&, const OperationArgument&) { runs->push_back(2); }};
    // Filled member by member: GCC 12 at -O3 misreads an aggregate-initialised call's argument string as
    // uninitialised.
    std::vector<SceneEvent::Call> calls(2);
    calls[0].object = calls[1].object = "pad";
    calls[0].operation = "First";
    calls[0].targets = {{Ref<Component>(&pad), &first}};
    calls[1].operation = "Second";
    calls[1].targets = {{Ref<Component>(&pad), &second}};
    pad.SetActions(SceneEvent(std::move(calls)));
    EXPECT_EQ(s.Label(), "0/5");
    s.Backpack().AddResource(9);
    s.StandOnPad();
    EXPECT_FALSE(pad.CanSpend());
    EXPECT_EQ(*runs, (std::vector<int>{1, 2})) << "each call once, in list order";
    EXPECT_EQ(s.Label(), "5/5");
    EXPECT_EQ(s.Backpack().ResourceCount(), 4) << "the rest stays with the hero";
    EXPECT_FALSE(s.Backpack().IsSpending());
    // A new entry would start another payout on a repeating pad, so this second visit shows that
    // the purchase has closed the pad for good.
    s.StepOff();
    s.StandOnPad();
    EXPECT_EQ(s.Backpack().ResourceCount(), 4) << "a paid one-shot pad takes nothing more";
    EXPECT_EQ(s.Label(), "5/5");
    EXPECT_EQ(runs->size(), 2u);
}

} // namespace
} // namespace holdout::economytest
